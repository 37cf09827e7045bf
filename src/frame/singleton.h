#pragma once
#include <memory>

namespace dispeller {

/// Plain singleton: `T::Instance()` makes the object with its default constructor on first use and
/// keeps it for the life of the program.
///
///   class UIManager : public Singleton<UIManager> { ... };
///   UIManager::Instance().OpenView(...);
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) instance_ = std::make_unique<T>();
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }
  /// Forgets the instance so the next `Instance()` makes a fresh one (per-run resets, tests).
  /// The old object lives on until the next call, so it may be called from inside the object.
  static void DestroyInstance() { retired_ = std::move(instance_); }
  /// Destroys the instance and any retired one at once (the process-wide reset); never call it
  /// from inside the object.
  static void DestroyNow() {
    instance_.reset();
    retired_.reset();
  }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance_;
  static inline std::unique_ptr<T> retired_;
};

}  // namespace dispeller
