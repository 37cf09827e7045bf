#include "battlefield/scene_object_layer_rank.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/game_object.h"

namespace dispeller {

namespace {

// An unsigned number that orders like the float: negative values have all bits flipped, others
// only the sign bit. Not-a-number sorts as +infinity (after every position).
uint32_t OrderKey(float y) {
  if (std::isnan(y)) y = std::numeric_limits<float>::infinity();
  // Adding +0 turns −0 into +0: they are the same height.
  const uint32_t bits = std::bit_cast<uint32_t>(y + 0.0f);
  const uint32_t negative = static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31);
  return bits ^ (negative | 0x80000000u);
}

// An item's place in the answer: its height's order key above its index among the items, so
// that the keys are distinct and ordering them is exactly the stable sort by height.
uint64_t RankOf(uint32_t key, size_t index) {
  return static_cast<uint64_t>(key) << 32 | static_cast<uint64_t>(index);
}
size_t IndexOf(uint64_t rank) { return static_cast<size_t>(rank & 0xFFFFFFFFu); }

// Stable radix sort of the ranks on their height keys (four byte-wide passes); the ranks come in
// index order, so equal heights keep it.
void RadixSort(std::vector<uint64_t>& ranks) {
  static thread_local std::vector<uint64_t> scratch;
  scratch.resize(ranks.size());
  for (int shift = 32; shift < 64; shift += 8) {
    std::array<size_t, 257> start{};
    for (const uint64_t r : ranks) ++start[((r >> shift) & 0xFF) + 1];
    if (start[1 + ((ranks.empty() ? 0 : ranks[0] >> shift) & 0xFF)] == ranks.size()) continue;
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const uint64_t r : ranks) scratch[start[(r >> shift) & 0xFF]++] = r;
    ranks.swap(scratch);
  }
}

// Sorts ranks that are nearly in order, right to left: each one slides into the sorted run
// behind it, found by a few steps and then by bisection. False, with `ranks` left in some
// order, once more than `budget` ranks have had to move (the input was far from sorted).
bool SortNearlySorted(std::vector<uint64_t>& ranks, size_t budget) {
  if (ranks.size() < 2) return true;
  uint64_t* const first = ranks.data();
  uint64_t* const end = first + ranks.size();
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
    moved += static_cast<size_t>(place - at - 1);
    if (moved > budget) return false;
    std::move(at + 1, place, at);
    *(place - 1) = rank;
    runFirst = *at;
  }
  return true;
}

}  // namespace

void SceneObjectLayerRank::OrderItems(std::span<engine::GameObject*> items) {
  // Items are usually the same from frame to frame and were left in the sibling order the last
  // sort gave, with only a few heights changed: starting from that order, a pass that slides the
  // few misplaced ones gives the sort's answer in about one step per item. Objects without a
  // usable previous place start at the far end; when the start is far from sorted, the radix
  // sort takes over.
  static thread_local std::vector<engine::GameObject*> objects;
  static thread_local std::vector<uint64_t> ranks;
  // The rank of the item at each last sibling index; all zero between calls (no rank is zero:
  // every height's order key has a bit set).
  static thread_local std::vector<uint64_t> rankAtSibling;
  const size_t capacity = items.size();
  objects.resize(capacity);
  ranks.resize(capacity);
  // Last places beyond this are not believed (nor is a place another item already claims):
  // those items start at the far end.
  const size_t reach = capacity + capacity / 2 + 1024;
  if (rankAtSibling.size() <= reach) rankAtSibling.resize(reach + 1, 0);
  uint64_t* const rankAt = rankAtSibling.data();
  engine::GameObject** const objectAt = objects.data();
  uint64_t* const start = ranks.data();
  size_t count = 0, loose = 0, firstSibling = reach, lastSibling = 0;
  for (engine::GameObject* object : items) {
    if (!object) continue;
    const uint64_t rank = RankOf(OrderKey(object->rect.anchoredPosition.y), count);
    objectAt[count++] = object;
    const size_t sibling = object->LastSiblingIndex();
    if (sibling <= reach && rankAt[sibling] == 0) {
      rankAt[sibling] = rank;
      firstSibling = std::min(firstSibling, sibling);
      lastSibling = std::max(lastSibling, sibling);
    } else {
      start[loose++] = rank;
    }
  }
  // The last sort moved the highest to the front, so a higher sibling index is a lower place.
  size_t placed = loose;
  for (size_t s = lastSibling + 1; s-- > firstSibling;)
    if (const uint64_t rank = rankAt[s]) {
      start[placed++] = rank;
      rankAt[s] = 0;
    }
  ranks.resize(count);
  if (!SortNearlySorted(ranks, 8 * count + 1024)) {
    for (size_t i = 0; i < count; ++i)
      ranks[i] = RankOf(OrderKey(objectAt[i]->rect.anchoredPosition.y), i);
    RadixSort(ranks);
  }
  size_t i = 0;
  for (const uint64_t rank : ranks) items[i++] = objectAt[IndexOf(rank)];
  // Null entries go last.
  std::fill(items.begin() + static_cast<std::ptrdiff_t>(i), items.end(), nullptr);
}

}  // namespace dispeller
