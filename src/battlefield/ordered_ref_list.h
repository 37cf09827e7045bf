#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/engine/ref.h"

namespace dispeller {

/// Where an item stands in the `OrderedRefList` holding it. The item keeps it, so that the list
/// needs no index of its own: an item type gives `uint32_t& OrderedListPlaceOf()`, starting at
/// `kNone`, which only the list writes. An item is in one such list at a time.
struct OrderedListPlace {
  static constexpr uint32_t kNone = UINT32_MAX;
};

/// Handles kept in the order they were added, with removal in constant time: a removed item
/// leaves a hole that iteration skips, and the holes are squeezed out when they reach an eighth
/// of the slots (on `push_back`) or on `Compact`. `size`, `empty` and iteration see only the
/// items not removed (an item may still read as empty once destroyed, exactly as its handle does).
///
/// Removal never moves an item, so removing during an iteration is safe; adding may squeeze the
/// holes out (or grow the storage) and, like adding to a vector, ends running iterations.
///
/// The place an item keeps is checked against the slot it names before it is trusted, and
/// written only into items that still exist; an item whose place is out of date (destroyed
/// while held, so the list could not update it) is found by a search instead.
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
  // Its items keep their places in it, so a copy could not share them.
  OrderedRefList(const OrderedRefList&) = delete;
  OrderedRefList& operator=(const OrderedRefList&) = delete;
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
    T* key = item.get();
    // Held already: it moves to the end.
    if (key) Remove(key);
    // Squeezed early: every pass over the list (the depth order, the grid) walks the holes too,
    // and a squeeze costs one pass, due once per slots / 8 removals.
    if (holes_ > 0 && holes_ * 8 >= slots_.size()) Compact();
    if (key) key->OrderedListPlaceOf() = static_cast<uint32_t>(slots_.size());
    slots_.push_back({item, key, true});
    ++additions_;
  }
  /// Whether `item` is held (not removed since it was added).
  bool Contains(const T* item) const { return Find(item) != OrderedListPlace::kNone; }
  /// Items added so far, counting every `push_back` since the list was made.
  uint64_t Additions() const { return additions_; }

  /// Takes `item` out (also while it reads as destroyed); one not held is ignored.
  void Remove(const T* item) {
    const uint32_t at = Find(item);
    if (at == OrderedListPlace::kNone) return;
    Slot& slot = slots_[at];
    const_cast<T*>(item)->OrderedListPlaceOf() = OrderedListPlace::kNone;
    slot.ref.Reset();
    slot.held = false;
    ++holes_;
  }
  void clear() {
    for (Slot& slot : slots_)
      if (T* held = slot.held ? slot.ref.get() : nullptr)
        held->OrderedListPlaceOf() = OrderedListPlace::kNone;
    slots_.clear();
    holes_ = 0;
  }
  /// Squeezes the holes out, keeping the order.
  void Compact() {
    size_t write = 0;
    for (size_t read = 0; read < slots_.size(); ++read) {
      if (!slots_[read].held) continue;
      if (write != read) {
        slots_[write] = std::move(slots_[read]);
        if (T* held = slots_[write].ref.get())
          held->OrderedListPlaceOf() = static_cast<uint32_t>(write);
      }
      ++write;
    }
    slots_.resize(write);
    holes_ = 0;
  }

 private:
  /// The slot holding `item`, or `kNone`.
  uint32_t Find(const T* item) const {
    if (!item) return OrderedListPlace::kNone;
    // Only an item held (or once held) has a place, so the search is for an out-of-date one.
    const uint32_t at = const_cast<T*>(item)->OrderedListPlaceOf();
    if (at == OrderedListPlace::kNone) return at;
    if (at < slots_.size() && slots_[at].held && slots_[at].key == item) return at;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].held && slots_[i].key == item) return static_cast<uint32_t>(i);
    return OrderedListPlace::kNone;
  }

  std::vector<Slot> slots_;
  size_t holes_ = 0;
  uint64_t additions_ = 0;
};

}  // namespace dispeller
