#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
/// The generation of every scene item slot, indexed by slot. A slot's generation is even while
/// its item is alive and odd once the item is destroyed or its memory has gone; a new item in a
/// freed slot takes the next even generation. Slot 0 is never handed out and stays odd, so an
/// empty handle (slot 0, generation 0) never matches. Main thread only.
extern const uint32_t* itemGenerations;
}  // namespace detail

/// Anything whose lifetime the scene controls: scene objects and their components.
/// Destroying marks it dead at once; the memory goes at the end of the frame, so code
/// still running inside the destroyed object stays safe.
///
/// Each item holds a slot in a table of generations for as long as its memory exists, which
/// is what `Ref` checks: a handle never reads the memory of its target to learn that it is gone.
class SceneItem {
 public:
  SceneItem();
  /// A copy is a new item with a slot of its own (destroyed when its source is).
  SceneItem(const SceneItem& other);
  SceneItem& operator=(const SceneItem&) = delete;
  virtual ~SceneItem();
  bool IsDestroyed() const { return destroyed_ != 0; }

 protected:
  friend class World;
  friend class GameObject;
  /// Marks the item destroyed: from here on every handle to it reads as empty.
  void MarkItemDestroyed();
  /// Deletes an item its last owner let go of. Out of line, so that the compiler does not
  /// follow the free into owners' code paths that cannot reach it.
  static void DeleteUnowned(SceneItem* item);

 private:
  template <class T>
  friend class Ref;
  template <class T>
  friend class Owner;

 public:
  /// How many items can exist at once, and how many owners one item can have at once.
  static constexpr uint32_t kSlotBits = 23;
  static constexpr uint32_t kMaxSlots = 1u << kSlotBits;
  static constexpr uint32_t kMaxOwners = (1u << (31 - kSlotBits)) - 1;

 private:
  // One word, so that a derived class can place its first small fields right after it.
  uint32_t slot_ : kSlotBits;
  uint32_t destroyed_ : 1 = 0;
  /// The number of `Owner`s that hold the item (see owner.h); the last one to let go deletes it.
  uint32_t owners_ : 31 - kSlotBits = 0;
};

/// A handle to a scene object or component that reads as empty once its target is destroyed.
/// Hold these instead of raw pointers in anything that outlives a frame.
///
/// The target's address with its slot and the generation the slot had when the target was
/// alive: a look-up compares one number in the table of generations, and copying or dropping a
/// handle is copying or dropping three plain fields. Two handles are equal when they were made
/// from the same item (or both from none), whether or not it still exists.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// A handle to `item` (empty for null); one made from a destroyed item reads as empty.
  explicit Ref(T* item) : raw_(item) {
    if (!item) return;
    const SceneItem& scene = *item;
    slot_ = scene.slot_;
    gen_ = detail::itemGenerations[slot_] & ~1u;
  }
  explicit Ref(const std::shared_ptr<T>& p) : Ref(p.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : raw_(other.raw_), slot_(other.slot_), gen_(other.gen_) {}

  /// True while the target exists and has not been destroyed.
  bool IsValid() const { return detail::itemGenerations[slot_] == gen_; }
  explicit operator bool() const { return IsValid(); }
  /// The target, or nullptr when it is gone.
  T* get() const { return IsValid() ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void Reset() { *this = Ref(); }

  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;

  T* raw_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace engine
