#include "platform/engine/front_order.h"

#include <algorithm>

namespace engine {

namespace {

// An item's place in the sorted part: its key above its index in the batch, so that ranks are
// distinct and ordering them is exactly the stable sort by key.
uint64_t RankOf(uint32_t key, size_t index) {
  return static_cast<uint64_t>(key) << 32 | static_cast<uint64_t>(index);
}
uint32_t IndexOf(uint64_t rank) { return static_cast<uint32_t>(rank & 0xFFFFFFFFu); }

// Sorts ranks that are nearly in order, right to left: each one slides into the sorted run
// behind it, found by a few steps and then by bisection. Whether any rank moved; past `budget`
// steps the rest is left to a full sort.
bool SortNearlySorted(uint64_t* const first, uint64_t* const end, size_t budget) {
  if (end - first < 2) return false;
  size_t moved = 0;
  uint64_t* at = end - 1;
  uint64_t runFirst = *at;  // the smallest rank of the sorted run from `at` on
  while (at != first) {
    const uint64_t rank = *--at;
    if (rank < runFirst) {
      runFirst = rank;
      continue;
    }
    uint64_t* place = at + 1;
    for (int step = 0; step < 8 && place != end && *place < rank; ++step) ++place;
    if (place != end && *place < rank) place = std::lower_bound(place, end, rank);
    moved += static_cast<size_t>(place - at);
    if (moved > budget) {
      std::sort(first, end);
      return true;
    }
    std::move(at + 1, place, at);
    *(place - 1) = rank;
    runFirst = *at;
  }
  return moved > 0;
}

}  // namespace

void FrontOrder::Reserve(size_t capacity) {
  // Grown only: every slot is written before it is read.
  if (items_.size() < capacity) {
    items_.resize(capacity);
    keys_.resize(capacity);
    ranks_.resize(capacity);
    walkOrder_.resize(capacity);
    placeOf_.resize(capacity);
  }
}

bool FrontOrder::TakeLooseItems(GameObject& parent, size_t walked, size_t& loose) {
  // Items still marked were not in the front: new ones, or ones something else moved. A mark
  // other than the item's own place means it was added twice.
  bool regular = true;
  size_t met = walked;
  loose = 0;
  for (size_t i = 0; i < count_; ++i) {
    GameObject* item = items_[i];
    if (!item || item->frontMove_ < 0) continue;
    if (static_cast<size_t>(item->frontMove_) != i || item->parent_ != &parent) regular = false;
    item->frontMove_ = -1;
    ++met;
    if (i < sorted_) ranks_[loose++] = RankOf(keys_[i], i);
  }
  return regular && met == count_;
}

void FrontOrder::MoveInRankOrder() {
  ordered_.resize(count_);
  for (size_t k = 0; k < sorted_; ++k) ordered_[k] = items_[IndexOf(ranks_[k])];
  std::copy(items_.begin() + static_cast<std::ptrdiff_t>(sorted_),
            items_.begin() + static_cast<std::ptrdiff_t>(count_),
            ordered_.begin() + static_cast<std::ptrdiff_t>(sorted_));
  GameObject::MoveToFrontInTurn(ordered_);
}

void FrontOrder::Permute(GameObject& parent) {
  // Rank position k belongs at place n − 1 − k (the highest rank first, behind the rest).
  const size_t last = count_ - 1;
  const uint64_t* const ranks = ranks_.data();
  const uint32_t* const before = walkOrder_.data();
  moving_.clear();
  for (size_t k = 0; k < sorted_; ++k)
    if (IndexOf(ranks[k]) != before[k]) moving_.push_back(static_cast<uint32_t>(k));
  if (moving_.empty()) return;
  // Every child taken out goes to `taken_` first (at the slot of its rank position, recorded in
  // `walkOrder_`, no longer needed), and all of those are empty again by the end.
  auto& siblings = parent.children_;
  if (taken_.size() < moving_.size()) taken_.resize(moving_.size());
  uint32_t* const slotAt = walkOrder_.data();
  for (size_t t = 0; t < moving_.size(); ++t) {
    const size_t k = moving_[t];
    taken_[t].swap(siblings[last - k]);
    slotAt[k] = static_cast<uint32_t>(t);
  }
  const uint32_t* const placeOf = placeOf_.data();
  for (const uint32_t k : moving_) {
    const size_t place = last - k;
    // The item comes from the rank position that stood at its old place.
    const size_t from = last - placeOf[IndexOf(ranks[k])];
    Owner<GameObject>& child = taken_[slotAt[from]];
    child->siblingHint_ = static_cast<uint32_t>(place);
    siblings[place].swap(child);
  }
}

void FrontOrder::Finish(Batch batch) {
  const size_t n = count_ = batch.count_;
  const size_t sorted = sorted_ = batch.sorted_;
  GameObject* parent = n > 0 && items_[0] ? items_[0]->parent_ : nullptr;
  uint64_t* const ranks = ranks_.data();
  if (!parent || batch.hasNull_) {
    // The general way: clear the marks, sort the keys, move the items one after the other.
    for (size_t i = 0; i < n; ++i)
      if (items_[i]) items_[i]->frontMove_ = -1;
    for (size_t i = 0; i < sorted; ++i) ranks[i] = RankOf(keys_[i], i);
    std::sort(ranks, ranks + sorted);
    MoveInRankOrder();
    return;
  }
  parent->BuildDeferredChildren();
  parent->builtChildren();  // no empty places from here on
  const auto& siblings = parent->children_;
  // The last batch left its items first: the rest in reverse, then the sorted part with the
  // highest rank first. Walking the front gives the sorted part from its end.
  const size_t front = std::min(n, siblings.size());
  const uint32_t* const keys = keys_.data();
  uint32_t* const before = walkOrder_.data();
  uint32_t* const placeOf = placeOf_.data();
  size_t fill = sorted;
  size_t restWalked = 0;
  bool restInPlace = true;
  const Owner<GameObject>* const child = siblings.data();
  for (size_t place = 0; place < front; ++place) {
    GameObject* const object = child[place].get();
    const int mark = object->frontMove_;
    if (mark < 0) continue;  // a sibling that is no item stands in the front
    object->frontMove_ = -1;
    const auto index = static_cast<uint32_t>(mark);
    if (index < sorted) {
      --fill;
      ranks[fill] = RankOf(keys[index], index);
      before[fill] = index;
      placeOf[index] = static_cast<uint32_t>(place);
    } else {
      ++restWalked;
      restInPlace &= place == n - 1 - index;
    }
  }
  const size_t walked = sorted - fill + restWalked;
  size_t loose = 0;
  if (walked != n && !TakeLooseItems(*parent, walked, loose)) {
    for (size_t i = 0; i < sorted; ++i) ranks[i] = RankOf(keys[i], i);
    std::sort(ranks, ranks + sorted);
    MoveInRankOrder();
    return;
  }
  // Items not found in the front start first: each slides into place.
  const bool moved = SortNearlySorted(ranks, ranks + sorted, 8 * sorted + 1024);
  if (walked == n && restInPlace) {
    // The items fill the front and the rest stand in their places, so the sorted part does too.
    if (moved) Permute(*parent);
    return;
  }
  // New arrivals, or siblings that are no items in the front: the batch is one parent's
  // distinct children, so every sibling's place follows directly.
  Rearrange(*parent);
}

void FrontOrder::Rearrange(GameObject& parent) {
  // Moving the items to the front in turn leaves them first in reverse order of their moves
  // and every other sibling behind them in its order: each item is marked with that place.
  const size_t n = count_;
  const size_t last = n - 1;
  GameObject* const* const items = items_.data();
  const uint64_t* const ranks = ranks_.data();
  for (size_t k = 0; k < sorted_; ++k)
    items[IndexOf(ranks[k])]->frontMove_ = static_cast<int>(last - k);
  for (size_t i = sorted_; i < n; ++i) items[i]->frontMove_ = static_cast<int>(last - i);
  // Every child goes straight to its place in a spare list, which then becomes the child list:
  // one write per sibling, since with arrivals nearly all of them shift.
  auto& siblings = parent.children_;
  const size_t count = siblings.size();
  spare_.resize(count);  // empty places only: the spare's children all left it last time
  auto* const from = siblings.data();
  auto* const to = spare_.data();
  size_t behind = n;
  for (size_t at = 0; at < count; ++at)
    to[GameObject::TakeMarkedPlace(*from[at], behind)].swap(from[at]);
  // The list's head (what is left of its deferred children) stays with the list.
  spare_.EnsureHead() = std::move(*siblings.head());
  siblings.swap(spare_);
}

}  // namespace engine
