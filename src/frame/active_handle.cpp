#include "frame/active_handle.h"

#include <utility>

namespace dispeller {

namespace {
const std::string kNoKey;
}

ActiveHandle::ActiveHandle(ActiveManager* scheduler, std::string key) {
  if (!scheduler || key.empty()) return;
  scheduler_ = scheduler->RefAs<ActiveManager>();
  run_ = scheduler->RunNumber();
  key_ = std::move(key);
}

ActiveHandle ActiveHandle::Adopt(std::string key) {
  return ActiveHandle(ActiveManager::Instance(), std::move(key));
}

ActiveHandle::ActiveHandle(ActiveHandle&& other) noexcept
    : scheduler_(std::move(other.scheduler_)), run_(other.run_), key_(std::move(other.key_)) {
  other.Release();
}

ActiveHandle& ActiveHandle::operator=(ActiveHandle&& other) noexcept {
  if (this != &other) {
    Remove();
    scheduler_ = std::move(other.scheduler_);
    run_ = other.run_;
    key_ = std::move(other.key_);
    other.Release();
  }
  return *this;
}

ActiveManager* ActiveHandle::Scheduler() const {
  ActiveManager* scheduler = scheduler_.get();
  return scheduler && !key_.empty() && scheduler->RunNumber() == run_ ? scheduler : nullptr;
}

const std::string& ActiveHandle::key() const { return Scheduler() ? key_ : kNoKey; }

bool ActiveHandle::IsValid() const { return Scheduler() != nullptr; }

Active* ActiveHandle::Get() const {
  ActiveManager* scheduler = Scheduler();
  return scheduler ? scheduler->GetActive(key_) : nullptr;
}

void ActiveHandle::Remove() {
  // Emptied first: the entry's onRemove may reach back to its owner and this handle.
  ActiveManager* scheduler = Scheduler();
  std::string key = std::move(key_);
  Release();
  if (scheduler) scheduler->RemoveActive(key);
}

void ActiveHandle::Release() {
  scheduler_.Reset();
  run_ = 0;
  key_.clear();
}

void ActiveHandle::Sleep() const {
  if (ActiveManager* scheduler = Scheduler()) scheduler->SleepActive(key_);
}

void ActiveHandle::Awake() const {
  if (ActiveManager* scheduler = Scheduler()) scheduler->AwakeActive(key_);
}

void DropEnded(std::vector<ActiveHandle>& handles) {
  for (ActiveHandle& handle : handles)
    if (!handle.Get()) handle.Release();
  std::erase_if(handles, [](const ActiveHandle& handle) { return !handle.IsValid(); });
}

ActiveSelf::ActiveSelf() : bound_(std::make_shared<Bound>()) {}

void ActiveSelf::Bind(const ActiveHandle& handle) const {
  if (handle.IsValid()) {
    *bound_ = {handle.scheduler_, handle.run_, handle.key_};
  } else {
    *bound_ = {};
  }
}

void ActiveSelf::End() const {
  ActiveManager* scheduler = bound_->scheduler.get();
  if (!scheduler || bound_->key.empty() || scheduler->RunNumber() != bound_->run) return;
  scheduler->RemoveActive(bound_->key);
}

}  // namespace dispeller
