#pragma once
#include <cstdint>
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
      number_ = ++made_;
      instance_->LazySingleton::madeAs_ = number_;
      if constexpr (requires(T & t) { t.Init(); }) instance_->Init();
    }
    return *instance_;
  }
  static bool HasInstance() { return number_ != 0; }
  /// Which instance is current: 1 for the first one made, 2 for the next, ...; 0 while there is
  /// none. Lets a key holder tell the instance that gave it its key from a later one, which may
  /// hand out the same keys (and even sit at the same address). Both this and `HasInstance` read
  /// a plain number that the instance clears as it goes, so they stay right while the program's
  /// statics are torn down in whatever order (a key holder that outlives the instance asks).
  static uint64_t InstanceNumber() { return number_; }
  /// Forgets the instance so the next run gets a fresh one. The old object lives on until the
  /// next drop, so a manager may drop itself from inside its own `OnGameEnd()`.
  static void DropInstance() {
    retired_ = std::move(instance_);
    number_ = 0;
  }
  /// Destroys the instance and any retired one at once (the process-wide reset); never call it
  /// from inside the object.
  static void DestroyNow() {
    instance_.reset();
    retired_.reset();
  }

 protected:
  LazySingleton() = default;
  ~LazySingleton() {
    if (madeAs_ == number_) number_ = 0;
  }

 private:
  static inline std::unique_ptr<T> instance_;
  static inline std::unique_ptr<T> retired_;
  static inline uint64_t made_ = 0;
  static inline uint64_t number_ = 0;
  /// `number_` of this object while it is the current one.
  uint64_t madeAs_ = 0;
};

}  // namespace dispeller
