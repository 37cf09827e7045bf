#pragma once
#include <memory>

namespace dispeller {

/// Lazy singleton with set-up: `T::Instance()` makes the object on first use, stores it, then
/// calls its `Init()` when it has one. Storing before `Init()` lets `Init()` reach `Instance()`.
///
///   class TimeManager : public LazySingleton<TimeManager> { public: void Init(); ... };
template <class T>
class LazySingleton {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_.reset(new T());
      if constexpr (requires(T & t) { t.Init(); }) instance_->Init();
    }
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }
  /// Forgets the instance so the next run gets a fresh one. The old object lives on until the
  /// next drop, so a manager may drop itself from inside its own `OnGameEnd()`.
  static void DropInstance() { retired_ = std::move(instance_); }
  /// Destroys the instance and any retired one at once (the process-wide reset); never call it
  /// from inside the object.
  static void DestroyNow() {
    instance_.reset();
    retired_.reset();
  }

 protected:
  LazySingleton() = default;

 private:
  static inline std::unique_ptr<T> instance_;
  static inline std::unique_ptr<T> retired_;
};

}  // namespace dispeller
