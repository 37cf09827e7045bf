#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "platform/engine/ref.h"

namespace engine {

/// An owning pointer to a scene item, one pointer wide: the count of owners lives inside the
/// item (`SceneItem`), so an owned item carries no separate control block. Copies share the
/// item; the last owner to let go deletes it. Any owner can be made from the item's own address
/// while something else owns it, which is how an item keeps itself alive during a move.
/// Scene items live on the main thread only, so the count is a plain one.
template <class T>
class Owner {
 public:
  Owner() = default;
  Owner(std::nullptr_t) {}
  /// Takes a share of `item` (sole ownership of a new item, which no one owns yet).
  explicit Owner(T* item) : item_(item) { Hold(); }
  Owner(const Owner& other) : item_(other.item_) { Hold(); }
  Owner(Owner&& other) noexcept : item_(std::exchange(other.item_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Owner(const Owner<U>& other) : item_(other.get()) {
    Hold();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Owner(Owner<U>&& other) noexcept : item_(other.release()) {}
  Owner& operator=(Owner other) noexcept {
    std::swap(item_, other.item_);
    return *this;
  }
  ~Owner() { Release(item_); }

  /// Lets go of the item: the pointer reads as null before the item may be deleted.
  void reset() { Release(std::exchange(item_, nullptr)); }
  T* get() const { return item_; }
  T* operator->() const { return item_; }
  T& operator*() const { return *item_; }
  explicit operator bool() const { return item_ != nullptr; }
  bool operator==(const Owner& o) const { return item_ == o.item_; }
  bool operator==(std::nullptr_t) const { return item_ == nullptr; }

  void swap(Owner& other) noexcept { std::swap(item_, other.item_); }

  /// Gives up this share without letting go of the item: the caller now holds it.
  T* release() { return std::exchange(item_, nullptr); }

 private:
  template <class U>
  friend class Owner;
  template <class U, class V>
  friend Owner<U> StaticOwnerCast(Owner<V> from);
  struct Adopt {};
  Owner(T* item, Adopt) : item_(item) {}

  void Hold() const {
    if (!item_) return;
    SceneItem& item = *item_;
    if (item.owners_ == SceneItem::kMaxOwners) {
      std::fputs("fatal: a scene item has too many owners at once\n", stderr);
      std::abort();
    }
    ++item.owners_;
  }
  static void Release(T* target) {
    if (!target) return;
    SceneItem& item = *target;
    if (--item.owners_ == 0) SceneItem::DeleteUnowned(&item);
  }

  T* item_ = nullptr;
};

/// A new item owned by the returned owner alone.
template <class T, class... Args>
Owner<T> MakeOwned(Args&&... args) {
  static_assert(std::is_base_of_v<SceneItem, T>);
  return Owner<T>(new T(std::forward<Args>(args)...));
}

/// The same share seen as a `U`, which the item must be.
template <class U, class V>
Owner<U> StaticOwnerCast(Owner<V> from) {
  return Owner<U>(static_cast<U*>(from.release()), typename Owner<U>::Adopt{});
}

}  // namespace engine
