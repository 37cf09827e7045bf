#include "battlefield/monster_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dispeller {

void MonsterGrid::Begin() {
  entries_.clear();
  maxRadius_ = 0;
  low_ = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  high_ = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
}

namespace {
// The cell of `value` along one axis: ⌊(value − origin) / cell⌋ clamped to [0, count − 1],
// with the division done as a product by `inverse` (1 / cell). Entries and query corners go
// through the same function, which never decreases as `value` grows, so a rectangle's corner
// cells bound every entry inside it; which cell an entry falls in does not change any answer.
int32_t CellIndex(float value, float origin, float inverse, int32_t count) {
  const float index = (value - origin) * inverse;
  if (!(index >= 1)) return 0;  // below the grid, in its first cell, or not a number
  return index >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(index);
}
}  // namespace

int32_t MonsterGrid::CellX(float x) const { return CellIndex(x, origin_.x, inverse_, columns_); }
int32_t MonsterGrid::CellY(float y) const { return CellIndex(y, origin_.y, inverse_, rows_); }

void MonsterGrid::Finish() {
  columns_ = rows_ = 0;
  cellStart_.clear();
  const size_t count = entries_.size();
  if (count == 0) return;
  const float minX = low_.x, minY = low_.y, maxX = high_.x, maxY = high_.y;
  origin_ = {minX, minY};
  const float extent = std::max(maxX - minX, maxY - minY);
  inverse_ = 1 / std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerSide - 1));
  columns_ = CellIndex(maxX, minX, inverse_, kMaxCellsPerSide) + 1;
  rows_ = CellIndex(maxY, minY, inverse_, kMaxCellsPerSide) + 1;

  // Counting sort of the indices by cell; they go in ascending, so each cell keeps list order.
  // Every centre lies in [low, high], so its offset from the origin is never negative and only
  // the top needs clamping (an offset that is not a number goes there too, harmlessly): this
  // gives the very cell `CellIndex` would for any centre in range.
  const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  // Slot c + 2 counts cell c; after the sums slot c + 1 is cell c's start, and it serves as
  // that cell's fill cursor, ending at the cell's end, which is the next cell's start.
  cellStart_.assign(cells + 2, 0);
  cells_.resize(count);
  byCell_.resize(count);
  const Entry* entries = entries_.data();
  uint32_t* cellOf = cells_.data();
  uint32_t* start = cellStart_.data();
  uint32_t* byCell = byCell_.data();
  const float inverse = inverse_;
  const int32_t lastColumn = columns_ - 1, lastRow = rows_ - 1;
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector2 p = entries[i].position;
    const float fx = (p.x - minX) * inverse, fy = (p.y - minY) * inverse;
    const int32_t x = fx < static_cast<float>(lastColumn) ? static_cast<int32_t>(fx) : lastColumn;
    const int32_t y = fy < static_cast<float>(lastRow) ? static_cast<int32_t>(fy) : lastRow;
    cellOf[i] = static_cast<uint32_t>(y * columns_ + x);
    ++start[cellOf[i] + 2];
  }
  for (size_t c = 2; c < cells + 2; ++c) start[c] += start[c - 1];
  for (size_t i = 0; i < count; ++i) byCell[start[cellOf[i] + 1]++] = static_cast<uint32_t>(i);
  // Slot c now holds cell c's start; the last slot is not needed.
  cellStart_.pop_back();
}

void MonsterGrid::Query(engine::Vector2 min, engine::Vector2 max,
                        std::vector<Monster*>& out) const {
  if (entries_.empty() || !(min.x <= max.x) || !(min.y <= max.y)) return;
  // Corners far outside the grid (or infinite) clamp to its edge cells.
  found_.clear();
  const int32_t x0 = CellX(min.x), x1 = CellX(max.x);
  const int32_t y0 = CellY(min.y), y1 = CellY(max.y);
  for (int32_t y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(columns_);
    // The cells of one row lie next to each other: one run of indices covers them.
    const uint32_t from = cellStart_[row + static_cast<size_t>(x0)];
    const uint32_t to = cellStart_[row + static_cast<size_t>(x1) + 1];
    for (uint32_t k = from; k < to; ++k) {
      const uint32_t i = byCell_[k];
      const engine::Vector2 p = entries_[i].position;
      if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) found_.push_back(i);
    }
  }
  // An index is the entry's place in the list.
  std::sort(found_.begin(), found_.end());
  for (const uint32_t i : found_) out.push_back(entries_[i].monster);
}

}  // namespace dispeller
