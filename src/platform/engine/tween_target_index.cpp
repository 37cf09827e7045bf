/*
 * Maps an object's address to its chain of tweens by hashing it to a home slot and probing onward
 * from there. A search ends at the first empty slot, so the table must keep some free and erasing
 * must close its gaps. The table does not own the tweens, so one must be removed, or the table
 * cleared, before it is freed.
 */
#include "platform/engine/tween_target_index.h"

#include <cstdint>

#include "platform/engine/tween_state.h"

namespace engine {

size_t TweenTargetIndex::Home(const GameObject* key) const {
  // Fibonacci hashing: the top bits of the product spread addresses that differ in low bits.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
}

const TweenTargetIndex::Slot* TweenTargetIndex::Find(const GameObject* key) const {
  // Also keeps Home from running with `shift_` at 64, where shifting a 64-bit value is undefined.
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.key == key) return &slot;
    if (!slot.key) return nullptr;
  }
}

TweenTargetIndex::Slot* TweenTargetIndex::Find(const GameObject* key) {
  return const_cast<Slot*>(static_cast<const TweenTargetIndex*>(this)->Find(key));
}

TweenTargetIndex::Slot& TweenTargetIndex::FindOrAdd(const GameObject* key) {
  // With 64 slots the 32nd key still fits (2 * 32 = 64) and the 33rd doubles the table.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.key == key) return slot;
    if (!slot.key) {
      slot.key = key;
      ++used_;
      return slot;
    }
  }
}

void TweenTargetIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  const size_t size = old.empty() ? 64 : 2 * old.size();
  slots_.assign(size, Slot{});
  // Leaves as many top bits as an index needs: 64 slots take six halvings, so the shift is 58 and
  // Home gives 0 to 63.
  shift_ = 64;
  for (size_t s = size; s > 1; s >>= 1) --shift_;
  const size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (!slot.key) continue;
    size_t i = Home(slot.key);
    while (slots_[i].key) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TweenTargetIndex::EraseAt(size_t index) {
  // Backward shift: later entries of the probe run move up into the gap when the gap lies
  // between their home slot and where they are, so no search ever stops early at a hole.
  const size_t mask = slots_.size() - 1;
  size_t gap = index;
  for (size_t i = (gap + 1) & mask; slots_[i].key; i = (i + 1) & mask) {
    const size_t home = Home(slots_[i].key);
    // Masked distances stay right across the table's end. With the gap at 6, an entry at 7 whose
    // home is 5 moves (2 >= 1), while one whose home is 7 stays (0 < 1).
    if (((i - home) & mask) >= ((i - gap) & mask)) {
      slots_[gap] = slots_[i];
      gap = i;
    }
  }
  slots_[gap] = Slot{};
  --used_;
}

void TweenTargetIndex::Insert(TweenState& state) {
  Slot& slot = FindOrAdd(state.indexedTarget);
  state.prevOnTarget = slot.last;
  state.nextOnTarget = nullptr;
  if (slot.last)
    slot.last->nextOnTarget = &state;
  else
    slot.first = &state;
  slot.last = &state;
}

void TweenTargetIndex::Remove(TweenState& state) {
  if (!state.indexedTarget) return;
  // The address is only compared, never followed, so this works after the object is destroyed.
  if (Slot* slot = Find(state.indexedTarget)) {
    (state.prevOnTarget ? state.prevOnTarget->nextOnTarget : slot->first) = state.nextOnTarget;
    (state.nextOnTarget ? state.nextOnTarget->prevOnTarget : slot->last) = state.prevOnTarget;
    if (!slot->first) EraseAt(static_cast<size_t>(slot - slots_.data()));
  }
  state.indexedTarget = nullptr;
  state.prevOnTarget = state.nextOnTarget = nullptr;
}

// The chain can still hold done tweens, or those of a destroyed object whose address was reused,
// so callers must check each one.
TweenState* TweenTargetIndex::First(const GameObject* target) const {
  const Slot* slot = Find(target);
  return slot ? slot->first : nullptr;
}

void TweenTargetIndex::Clear() {
  slots_.clear();
  used_ = 0;
  shift_ = 64;
}

}  // namespace engine
