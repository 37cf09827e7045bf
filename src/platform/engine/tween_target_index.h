#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class GameObject;
struct TweenState;

/// The bound tweens of each scene object, by the object's address, in the order they were
/// added. An object's tweens are chained through the tweens themselves, and an open-addressing
/// table (linear probing) holds where each chain starts and ends, so that indexing and
/// unindexing a tween, which every tween's start and end does, allocate nothing.
class TweenTargetIndex {
 public:
  /// Appends `state` to the chain of `state.indexedTarget` (which must be set).
  void Insert(TweenState& state);
  /// Takes `state` out of its chain; afterwards its `indexedTarget` is null. No-op when it is
  /// not indexed.
  void Remove(TweenState& state);
  /// The first of the object's tweens; follow `nextOnTarget` for the rest.
  TweenState* First(const GameObject* target) const;
  /// Forgets every chain (the tweens themselves are left as they are).
  void Clear();

 private:
  struct Slot {
    const GameObject* key = nullptr;
    TweenState* first = nullptr;
    TweenState* last = nullptr;
  };

  size_t Home(const GameObject* key) const;
  Slot* Find(const GameObject* key);
  const Slot* Find(const GameObject* key) const;
  Slot& FindOrAdd(const GameObject* key);
  void Grow();
  void EraseAt(size_t index);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t used_ = 0;
  int shift_ = 64;
};

}  // namespace engine
