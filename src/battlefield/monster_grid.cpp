#include "battlefield/monster_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dispeller {

void MonsterGrid::Begin() {
  // The next build is about as large as the last: room for it up front keeps `Add` a store.
  const size_t expected = entries_.size();
  entries_.clear();
  entries_.reserve(expected);
  next_ = 0;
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
  if (entries_.empty()) return;
  const float minX = low_.x, minY = low_.y, maxX = high_.x, maxY = high_.y;
  origin_ = {minX, minY};
  const float extent = std::max(maxX - minX, maxY - minY);
  inverse_ = 1 / std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerSide - 1));
  columns_ = CellIndex(maxX, minX, inverse_, kMaxCellsPerSide) + 1;
  rows_ = CellIndex(maxY, minY, inverse_, kMaxCellsPerSide) + 1;

  // Counting sort by cell; entries are added in list order, so each cell keeps it.
  const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  cellStart_.assign(cells + 1, 0);
  cells_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    cells_[i] = static_cast<uint32_t>(CellY(e.position.y) * columns_ + CellX(e.position.x));
    ++cellStart_[cells_[i] + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  scratch_.resize(entries_.size());
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < entries_.size(); ++i) scratch_[fill_[cells_[i]]++] = entries_[i];
  entries_.swap(scratch_);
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
    for (size_t c = row + static_cast<size_t>(x0); c <= row + static_cast<size_t>(x1); ++c)
      for (uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
        const Entry& e = entries_[i];
        if (e.position.x >= min.x && e.position.x <= max.x && e.position.y >= min.y &&
            e.position.y <= max.y)
          found_.push_back(&e);
      }
  }
  std::sort(found_.begin(), found_.end(),
            [](const Entry* a, const Entry* b) { return a->order < b->order; });
  for (const Entry* e : found_) out.push_back(e->monster);
}

}  // namespace dispeller
