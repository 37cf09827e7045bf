#pragma once
#include <memory>

namespace engine {

/// Anything whose lifetime the scene controls: scene objects and their components.
/// Destroying marks it dead at once; the memory goes at the end of the frame, so code
/// still running inside the destroyed object stays safe.
class SceneItem {
 public:
  virtual ~SceneItem() = default;
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class World;
  friend class GameObject;
  bool destroyed_ = false;
};

/// A handle to a scene object or component that reads as empty once its target is destroyed.
/// Hold these instead of raw pointers in anything that outlives a frame.
///
/// The weak count only tells whether the target's memory still exists; the target is reached
/// through the pointer kept beside it, so a look-up reads one counter instead of taking and
/// dropping a strong reference. Scene items live and die on the main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& p) : ptr_(p), raw_(p.get()) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.weak()), raw_(other.raw_) {}

  /// True while the target exists and has not been destroyed.
  bool IsValid() const { return get() != nullptr; }
  explicit operator bool() const { return IsValid(); }
  /// The target, or nullptr when it is gone.
  T* get() const { return !ptr_.expired() && !raw_->IsDestroyed() ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void Reset() {
    ptr_.reset();
    raw_ = nullptr;
  }
  const std::weak_ptr<T>& weak() const { return ptr_; }

  bool operator==(const Ref& o) const { return !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;

  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

}  // namespace engine
