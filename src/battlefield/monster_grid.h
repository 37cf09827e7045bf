#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/math.h"

namespace dispeller {

class Monster;

/// A uniform grid over the map layer holding the live monsters by their centre, for the
/// weapons' area scans and the nearest-monster queries. Built from the battlefield's list in
/// one pass (a counting sort into cells, so each cell keeps the list's order); a query gives
/// every monster whose centre lies in a rectangle, in the list's order, exactly as a scan of
/// the whole list with the same test would.
///
/// The grid is a snapshot: it holds the positions of its build. The battlefield rebuilds it
/// whenever monsters may have moved or joined since (see `MySceneManager::MonstersIn`).
class MonsterGrid {
 public:
  /// Map units on a side of a cell.
  static constexpr float kCellSize = 256;
  /// Cells on a side at most; a wider spread gets larger cells.
  static constexpr int32_t kMaxCellsPerSide = 256;

  /// Starts a build; `Add` the monsters in list order, then `Finish`.
  void Begin();
  void Add(Monster* monster, engine::Vector2 position, float materialRadius) {
    // A centre that is not a number is at no distance from anything: no test ever touches it.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // Kept in list order: an entry's index is its place among the build's monsters.
    entries_.push_back({monster, position});
    maxRadius_ = std::max(maxRadius_, materialRadius);
    low_ = {std::min(low_.x, position.x), std::min(low_.y, position.y)};
    high_ = {std::max(high_.x, position.x), std::max(high_.y, position.y)};
  }
  void Finish();

  /// Every monster of the build whose centre lies in [min, max] (both corners included), in
  /// list order, appended to `out`. Monsters whose centre was not a number are never found.
  void Query(engine::Vector2 min, engine::Vector2 max, std::vector<Monster*>& out) const;
  /// The largest material radius among the monsters of the build.
  float MaxMaterialRadius() const { return maxRadius_; }
  size_t size() const { return entries_.size(); }

 private:
  int32_t CellX(float x) const;
  int32_t CellY(float y) const;

  struct Entry {
    Monster* monster;
    engine::Vector2 position;
  };
  std::vector<Entry> entries_;      // the build's monsters and their centres, in list order
  std::vector<uint32_t> cells_;     // each entry's cell while sorting
  std::vector<uint32_t> byCell_;    // entry indices by cell, each cell in list order
  std::vector<uint32_t> cellStart_;  // cell c holds byCell_[cellStart_[c], cellStart_[c + 1])
  engine::Vector2 origin_{0, 0};
  float inverse_ = 1 / kCellSize;  // 1 / the side of a cell
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  float maxRadius_ = 0;
  // The corners of the build's centres, kept as they are added.
  engine::Vector2 low_{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  engine::Vector2 high_{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  mutable std::vector<uint32_t> found_;
};

}  // namespace dispeller
