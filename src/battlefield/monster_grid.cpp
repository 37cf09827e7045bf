#include "battlefield/monster_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace dispeller {

void MonsterGrid::Prepare(size_t capacity) {
  // Grown only: an entry is written before it is read, so the room is never cleared.
  if (entries_.size() < capacity) {
    entries_.resize(capacity);
    next_.resize(capacity);
  }
  head_.resize(static_cast<size_t>(kCellsPerSide) * kCellsPerSide);
  static_assert(kNone == UINT32_MAX, "every byte of an empty cell is 0xFF");
  std::memset(head_.data(), 0xFF, head_.size() * sizeof(uint32_t));
}

void MonsterGrid::Query(engine::Vector2 min, engine::Vector2 max,
                        std::vector<Monster*>& out) const {
  if (count_ == 0 || !(min.x <= max.x) || !(min.y <= max.y)) return;
  // With the corners made finite, an infinite centre fails the test like one that is not a
  // number; every finite centre is tested as against the corners given.
  min = {std::max(min.x, std::numeric_limits<float>::lowest()),
         std::max(min.y, std::numeric_limits<float>::lowest())};
  max = {std::min(max.x, std::numeric_limits<float>::max()),
         std::min(max.y, std::numeric_limits<float>::max())};
  // The lines the rectangle covers, each cell once: all of them when it spans a full repeat or
  // reaches beyond the lines found exactly.
  auto lines = [](float low, float high, int32_t& first) {
    const float from = low * (1 / kCellSize), to = high * (1 / kCellSize);
    first = 0;
    if (!(from > -kExactLines && to < kExactLines)) return kCellsPerSide;
    // The same rounding as `LineBits`, half to even.
    first = static_cast<int32_t>(std::nearbyint(from));
    return std::min(static_cast<int32_t>(std::nearbyint(to)) - first + 1, kCellsPerSide);
  };
  int32_t x0 = 0, y0 = 0;
  const int32_t columns = lines(min.x, max.x, x0);
  const int32_t rows = lines(min.y, max.y, y0);
  found_.clear();
  const Entry* const entries = entries_.data();
  for (int32_t r = 0; r < rows; ++r) {
    const uint32_t row = (static_cast<uint32_t>(y0 + r) & kSideMask) << kRowShift;
    for (int32_t c = 0; c < columns; ++c)
      for (uint32_t i = head_[row | (static_cast<uint32_t>(x0 + c) & kSideMask)]; i != kNone;
           i = next_[i]) {
        const engine::Vector2 p = entries[i].position;
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) found_.push_back(i);
      }
  }
  // An index is the entry's place in the list.
  std::sort(found_.begin(), found_.end());
  for (const uint32_t i : found_) out.push_back(entries[i].monster);
}

}  // namespace dispeller
