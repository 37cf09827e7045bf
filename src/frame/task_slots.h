#pragma once
#include <cstdint>
#include <vector>

namespace dispeller {

/// The records that scheduler record entries (`ActiveManager::JoinPerFrameTask`) point at: one
/// slot per record, reused once its record has gone, with a generation per slot so that an entry
/// still waiting for its deferred removal never reaches a later record in the same slot. The
/// handle given to the entry is the slot's index and generation in one number.
template <class T>
class TaskSlots {
 public:
  uint64_t Add(T* item) {
    uint32_t index;
    if (free_.empty()) {
      index = count_;
      slots_.push_back({nullptr, 0});
      ++count_;
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.item = item;
    return (static_cast<uint64_t>(slot.generation) << 32) | index;
  }
  /// Empties the handle's slot; a handle already removed does nothing.
  void Remove(uint64_t handle) {
    const uint32_t index = static_cast<uint32_t>(handle);
    if (!Get(handle)) return;
    Slot& slot = slots_[index];
    slot.item = nullptr;
    ++slot.generation;
    free_.push_back(index);
  }
  /// The record, or null once it has been removed. (An emptied slot's generation has moved on,
  /// so the generation alone tells.)
  T* Get(uint64_t handle) const {
    const uint32_t index = static_cast<uint32_t>(handle);
    if (index >= count_) return nullptr;
    const Slot& slot = slots_[index];
    return slot.generation == static_cast<uint32_t>(handle >> 32) ? slot.item : nullptr;
  }

 private:
  struct Slot {
    T* item;
    uint32_t generation;
  };

  std::vector<Slot> slots_;
  uint32_t count_ = 0;  // `slots_.size()`, kept so that a look-up reads one number
  std::vector<uint32_t> free_;
};

}  // namespace dispeller
