#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/engine/ref.h"

namespace dispeller {

/// Handles kept in the order they were added, with removal in constant time: a removed item
/// leaves a hole that iteration skips, and the holes are squeezed out when they reach half the
/// slots (on `push_back`) or on `Compact`. `size`, `empty` and iteration see only the items not
/// removed (an item may still read as empty once destroyed, exactly as its handle does).
///
/// Removal never moves an item, so removing during an iteration is safe; adding may squeeze the
/// holes out (or grow the storage) and, like adding to a vector, ends running iterations.
template <class T>
class OrderedRefList {
  struct Slot {
    engine::Ref<T> ref;
    const T* key = nullptr;  // the item's address when added
    bool held = false;
  };

 public:
  class const_iterator {
   public:
    const_iterator(const Slot* at, const Slot* end) : at_(at), end_(end) { Skip(); }
    const engine::Ref<T>& operator*() const { return at_->ref; }
    const engine::Ref<T>* operator->() const { return &at_->ref; }
    const_iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !at_->held) ++at_;
    }
    const Slot* at_;
    const Slot* end_;
  };

  OrderedRefList() = default;
  OrderedRefList& operator=(std::initializer_list<engine::Ref<T>> items) {
    clear();
    for (const engine::Ref<T>& item : items) push_back(item);
    return *this;
  }

  const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  const_iterator end() const {
    const Slot* last = slots_.data() + slots_.size();
    return {last, last};
  }
  size_t size() const { return slots_.size() - holes_; }
  bool empty() const { return size() == 0; }
  /// The `i`-th item held; squeezes the holes out first when there are any.
  const engine::Ref<T>& operator[](size_t i) {
    if (holes_ > 0) Compact();
    return slots_[i].ref;
  }

  /// Adds `item` at the end.
  void push_back(const engine::Ref<T>& item) {
    const T* key = item.get();
    // A slot under the same address whose item is gone was never removed; it goes now, so
    // the address names the new item.
    if (key) Remove(key);
    if (holes_ > 0 && holes_ * 2 >= slots_.size()) Compact();
    if (key) index_[key] = slots_.size();
    slots_.push_back({item, key, true});
    ++additions_;
  }
  /// Whether `item` is held (not removed since it was added).
  bool Contains(const T* item) const { return index_.contains(item); }
  /// Items added so far, counting every `push_back` since the list was made.
  uint64_t Additions() const { return additions_; }

  /// Takes `item` out (found by its address, so also while it reads as destroyed); one not
  /// held is ignored.
  void Remove(const T* item) {
    auto found = index_.find(item);
    if (found == index_.end()) return;
    Slot& slot = slots_[found->second];
    slot.ref.Reset();
    slot.held = false;
    ++holes_;
    index_.erase(found);
  }
  void clear() {
    slots_.clear();
    index_.clear();
    holes_ = 0;
  }
  /// Squeezes the holes out, keeping the order.
  void Compact() {
    size_t write = 0;
    for (size_t read = 0; read < slots_.size(); ++read) {
      if (!slots_[read].held) continue;
      if (write != read) {
        slots_[write] = std::move(slots_[read]);
        if (slots_[write].key) index_[slots_[write].key] = write;
      }
      ++write;
    }
    slots_.resize(write);
    holes_ = 0;
  }

 private:
  std::vector<Slot> slots_;
  std::unordered_map<const T*, size_t> index_;
  size_t holes_ = 0;
  uint64_t additions_ = 0;
};

}  // namespace dispeller
