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
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.weak()) {}

  /// True while the target exists and has not been destroyed.
  bool IsValid() const {
    auto p = ptr_.lock();
    return p && !p->IsDestroyed();
  }
  explicit operator bool() const { return IsValid(); }
  /// The target, or nullptr when it is gone.
  T* get() const {
    auto p = ptr_.lock();
    return p && !p->IsDestroyed() ? p.get() : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void Reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

  bool operator==(const Ref& o) const { return !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
