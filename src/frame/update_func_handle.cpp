/*
 * Ties a function registered with an UpdateManager to the lifetime of a movable handle. Add turns
 * the text key into a number and stamps the registry's run; later calls resolve that stamp to find
 * the registry again, and do nothing when it yields null.
 */
#include "frame/update_func_handle.h"

#include <charconv>
#include <utility>

namespace dispeller {

UpdateFuncHandle UpdateFuncHandle::Add(UpdateManager* registry, UpdateManager::Func func) {
  UpdateFuncHandle handle;
  if (!registry) return handle;
  const std::string key = registry->AddUpdateFunc(std::move(func));
  // The registry's keys are the decimal texts of its counter, so the number alone names one.
  const char* end = key.data() + key.size();
  auto [stop, error] = std::from_chars(key.data(), end, handle.key_);
  // The whole key must parse as a number. Otherwise the function is unregistered at once, since an
  // empty handle could not remove it later.
  if (key.empty() || error != std::errc() || stop != end) {
    registry->RemoveUpdateFunc(key);
    handle.key_ = 0;
    return handle;
  }
  handle.stamp_ = RunStamp<UpdateManager>::Of(*registry);
  return handle;
}

UpdateFuncHandle::UpdateFuncHandle(UpdateFuncHandle&& other) noexcept
    : stamp_(other.stamp_), key_(other.key_) {
  other.Release();
}

UpdateFuncHandle& UpdateFuncHandle::operator=(UpdateFuncHandle&& other) noexcept {
  if (this != &other) {
    Remove();
    stamp_ = other.stamp_;
    key_ = other.key_;
    other.Release();
  }
  return *this;
}

UpdateManager* UpdateFuncHandle::Registry() const { return RunStamp<UpdateManager>::Resolve(stamp_); }

std::string UpdateFuncHandle::key() const { return Registry() ? std::to_string(key_) : std::string(); }

void UpdateFuncHandle::Remove() {
  UpdateManager* registry = Registry();
  const uint64_t key = key_;
  // Emptied before the registry is called, so a nested Remove on this handle finds nothing to do.
  Release();
  if (registry) registry->RemoveUpdateFunc(std::to_string(key));
}

void UpdateFuncHandle::Release() {
  stamp_ = 0;
  key_ = 0;
}

}  // namespace dispeller
