#include "battlefield/monster_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dispeller {

void MonsterGrid::Begin() {
  entries_.clear();
  next_ = 0;
  maxRadius_ = 0;
}

void MonsterGrid::Add(Monster* monster, engine::Vector2 position, float materialRadius) {
  const auto order = next_++;
  // A centre that is not a number is at no distance from anything: no test ever touches it.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  entries_.push_back({monster, position, order});
  maxRadius_ = std::max(maxRadius_, materialRadius);
}

namespace {
int32_t CellIndex(float value, float origin, float cell, int32_t count) {
  const float index = std::floor((value - origin) / cell);
  if (!(index > 0)) return 0;  // below the grid, or not a number
  return index >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(index);
}
}  // namespace

int32_t MonsterGrid::CellX(float x) const { return CellIndex(x, origin_.x, cell_, columns_); }
int32_t MonsterGrid::CellY(float y) const { return CellIndex(y, origin_.y, cell_, rows_); }

void MonsterGrid::Finish() {
  columns_ = rows_ = 0;
  cellStart_.clear();
  if (entries_.empty()) return;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Entry& e : entries_) {
    minX = std::min(minX, e.position.x);
    minY = std::min(minY, e.position.y);
    maxX = std::max(maxX, e.position.x);
    maxY = std::max(maxY, e.position.y);
  }
  origin_ = {minX, minY};
  const float extent = std::max(maxX - minX, maxY - minY);
  cell_ = std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerSide - 1));
  columns_ = CellIndex(maxX, minX, cell_, kMaxCellsPerSide) + 1;
  rows_ = CellIndex(maxY, minY, cell_, kMaxCellsPerSide) + 1;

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
