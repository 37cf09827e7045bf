#include "frame/update_func_handle.h"

#include <utility>

namespace dispeller {

namespace {
const std::string kNoKey;
}

UpdateFuncHandle UpdateFuncHandle::Add(UpdateManager* registry, UpdateManager::Func func) {
  UpdateFuncHandle handle;
  if (!registry) return handle;
  handle.registry_ = registry->RefAs<UpdateManager>();
  handle.run_ = registry->RunNumber();
  handle.key_ = registry->AddUpdateFunc(std::move(func));
  return handle;
}

UpdateFuncHandle::UpdateFuncHandle(UpdateFuncHandle&& other) noexcept
    : registry_(std::move(other.registry_)), run_(other.run_), key_(std::move(other.key_)) {
  other.Release();
}

UpdateFuncHandle& UpdateFuncHandle::operator=(UpdateFuncHandle&& other) noexcept {
  if (this != &other) {
    Remove();
    registry_ = std::move(other.registry_);
    run_ = other.run_;
    key_ = std::move(other.key_);
    other.Release();
  }
  return *this;
}

UpdateManager* UpdateFuncHandle::Registry() const {
  UpdateManager* registry = registry_.get();
  return registry && !key_.empty() && registry->RunNumber() == run_ ? registry : nullptr;
}

const std::string& UpdateFuncHandle::key() const { return Registry() ? key_ : kNoKey; }

void UpdateFuncHandle::Remove() {
  UpdateManager* registry = Registry();
  std::string key = std::move(key_);
  Release();
  if (registry) registry->RemoveUpdateFunc(key);
}

void UpdateFuncHandle::Release() {
  registry_.Reset();
  run_ = 0;
  key_.clear();
}

}  // namespace dispeller
