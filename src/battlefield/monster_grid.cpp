#include "battlefield/monster_grid.h"

#include <algorithm>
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
  // The lines the rectangle covers, each cell once: all of them when it spans a full repeat.
  const int32_t x0 = Line(min.x), y0 = Line(min.y);
  auto lines = [](int32_t from, int32_t to) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{to} - from + 1, kCellsPerSide));
  };
  const int32_t columns = lines(x0, Line(max.x));
  const int32_t rows = lines(y0, Line(max.y));
  found_.clear();
  const Entry* const entries = entries_.data();
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t row = ((y0 + r) & kSideMask) << kRowShift;
    for (int32_t c = 0; c < columns; ++c)
      for (uint32_t i = head_[static_cast<size_t>(row | ((x0 + c) & kSideMask))]; i != kNone;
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
