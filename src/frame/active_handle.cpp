/*
 * Ties the life of a scheduler entry to a C++ object. A handle is a stamp and a key number; calls
 * that reach the scheduler first resolve the stamp and do nothing when it yields no scheduler, so
 * an old key cannot hit a new run's entry of the same number. ActiveSelf keeps the same pair in a
 * block its copies share.
 */
#include "frame/active_handle.h"

#include <charconv>
#include <utility>

#include "frame/easy_logger.h"

namespace dispeller {

ActiveHandle::ActiveHandle(ActiveManager* scheduler, std::string key) {
  if (!scheduler || key.empty()) return;
  const char* end = key.data() + key.size();
  // The whole text has to be used up: "12" is taken, while "12a" stops early and is refused.
  auto [stop, error] = std::from_chars(key.data(), end, key_);
  // A leading zero would not come back as the same text.
  if (error != std::errc() || stop != end || (key.size() > 1 && key[0] == '0')) {
    EasyLogger::LogError("调度键不是数字，句柄不持有它：" + key);
    // For "12a" the parse has already stored 12, so the number is cleared; the stamp is still 0
    // and the handle stays empty.
    key_ = 0;
    return;
  }
  stamp_ = RunStamp<ActiveManager>::Of(*scheduler);
}

ActiveHandle ActiveHandle::Adopt(std::string key) {
  return ActiveHandle(ActiveManager::Instance(), std::move(key));
}

ActiveHandle::ActiveHandle(ActiveHandle&& other) noexcept
    : stamp_(other.stamp_), key_(other.key_) {
  // Otherwise the source's destructor would remove the entry that now belongs here.
  other.Release();
}

ActiveHandle& ActiveHandle::operator=(ActiveHandle&& other) noexcept {
  // Without this test, moving a handle onto itself would remove the entry it owns.
  if (this != &other) {
    Remove();
    stamp_ = other.stamp_;
    key_ = other.key_;
    other.Release();
  }
  return *this;
}

ActiveManager* ActiveHandle::Scheduler() const {
  return RunStamp<ActiveManager>::Resolve(stamp_);
}

std::string ActiveHandle::key() const { return Scheduler() ? std::to_string(key_) : std::string(); }

bool ActiveHandle::IsValid() const { return Scheduler() != nullptr; }

Active* ActiveHandle::Get() const {
  ActiveManager* scheduler = Scheduler();
  return scheduler ? scheduler->GetActive(std::to_string(key_)) : nullptr;
}

void ActiveHandle::Remove() {
  // Emptied first: the entry's onRemove may reach back to its owner and this handle.
  ActiveManager* scheduler = Scheduler();
  const uint64_t key = key_;
  Release();
  if (scheduler) scheduler->RemoveActive(std::to_string(key));
}

void ActiveHandle::Release() {
  stamp_ = 0;
  key_ = 0;
}

void ActiveHandle::Sleep() const {
  if (ActiveManager* scheduler = Scheduler()) scheduler->SleepActive(std::to_string(key_));
}

void ActiveHandle::Awake() const {
  if (ActiveManager* scheduler = Scheduler()) scheduler->AwakeActive(std::to_string(key_));
}

void DropEnded(std::vector<ActiveHandle>& handles) {
  // Ended handles are emptied before the erase, because erase_if assigns over elements and
  // destroys the leftovers, and both call Remove, which does nothing on an empty handle.
  for (ActiveHandle& handle : handles)
    if (!handle.Get()) handle.Release();
  std::erase_if(handles, [](const ActiveHandle& handle) { return !handle.IsValid(); });
}

ActiveSelf::ActiveSelf() : bound_(std::make_shared<Bound>()) {}

// Writes through the shared block, so the copy captured in the action before the key existed sees
// it too. Binding an empty handle unbinds every copy.
void ActiveSelf::Bind(const ActiveHandle& handle) const {
  if (handle.IsValid()) {
    *bound_ = {handle.stamp_, handle.key_};
  } else {
    *bound_ = {};
  }
}

void ActiveSelf::End() const {
  if (ActiveManager* scheduler = RunStamp<ActiveManager>::Resolve(bound_->stamp))
    scheduler->RemoveActive(std::to_string(bound_->key));
}

}  // namespace dispeller
