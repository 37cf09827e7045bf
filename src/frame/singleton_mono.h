#pragma once
#include "platform/engine/component.h"

namespace dispeller {

/// Component singleton: the component stores itself as `T::Instance()` when it is created (the
/// last created wins). Nothing creates it on demand: `Instance()` is null until one exists and
/// again once it is destroyed.
///
///   class ActiveManager : public SingletonMono<ActiveManager> { ... };
///   if (auto* am = ActiveManager::Instance()) am->JoinActive(...);
template <class T>
class SingletonMono : public engine::Component {
 public:
  static T* Instance() {
    // The cast happens here, after construction, never on a half-built object.
    return instance_ && !instance_->IsDestroyed() ? static_cast<T*>(instance_) : nullptr;
  }

 protected:
  SingletonMono() { instance_ = this; }
  ~SingletonMono() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static inline SingletonMono* instance_ = nullptr;
};

}  // namespace dispeller
