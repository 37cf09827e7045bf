#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace dispeller {

class Monster;

/// A uniform grid over the map layer holding the live monsters by their centre, for the
/// weapons' area scans and the nearest-monster queries. Built from the battlefield's list in one
/// pass that writes each monster and its centre into a packed array and chains it into its
/// cell; a query gives every monster whose centre lies in a rectangle, in the list's order,
/// exactly as a scan of the whole list with the same test would.
///
/// The cells repeat: a fixed number of them on each side covers the whole plane, a cell holding
/// every position that many cells apart too, so a build needs no bounds first. A query tests the
/// exact centre of everything in the cells it covers, so sharing a cell with far-off monsters
/// only costs a test.
///
/// The grid is a snapshot: it holds the positions of its build. The battlefield rebuilds it
/// whenever monsters may have moved or joined since (see `MySceneManager::MonstersIn`).
class MonsterGrid {
 public:
  /// Map units on a side of a cell.
  static constexpr float kCellSize = 256;
  /// Cells on a side before they repeat (a power of two).
  static constexpr int32_t kCellsPerSide = 32;

  struct Entry {
    Monster* monster;
    engine::Vector2 position;
  };
  /// Writes a build's monsters, in list order, into the room `Begin` made.
  struct Filler {
    Entry* first;
    uint32_t* head;
    uint32_t* next;
    uint32_t count = 0;
    float maxRadius = 0;
    void Add(Monster* monster, engine::Vector2 position, float materialRadius) {
      first[count] = {monster, position};
      maxRadius = std::max(maxRadius, materialRadius);
      // Each entry goes to the front of its cell's chain.
      uint32_t& cell = head[CellOf(position)];
      next[count] = cell;
      cell = count++;
    }
  };

  /// Starts a build with room for `capacity` monsters; `Add` them to the answer in list order,
  /// then `Finish` with it.
  Filler Begin(size_t capacity) {
    Prepare(capacity);
    return {entries_.data(), head_.data(), next_.data()};
  }
  void Finish(const Filler& filled) {
    count_ = filled.count;
    maxRadius_ = filled.maxRadius;
  }

  /// Every monster of the build whose centre lies in [min, max] (both corners included), in
  /// list order, appended to `out`. Monsters whose centre is not a finite number are never found.
  void Query(engine::Vector2 min, engine::Vector2 max, std::vector<Monster*>& out) const;
  /// The largest material radius among the monsters of the build (as a scan of the whole list
  /// finds it, those never found included).
  float MaxMaterialRadius() const { return maxRadius_; }

 private:
  /// Room for `capacity` entries and every cell empty.
  void Prepare(size_t capacity);

  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kSideMask = kCellsPerSide - 1;
  static constexpr int32_t kRowShift = std::countr_zero(static_cast<uint32_t>(kCellsPerSide));
  static_assert((kCellsPerSide & kSideMask) == 0, "the cells per side are a power of two");

  /// Lines of cells below this (in magnitude) are found exactly by `LineBits`.
  static constexpr float kExactLines = 1 << 21;
  /// The line of cells of `value` along one axis, ⌊value / cell⌉ rounded half to even, in the
  /// low bits of the answer: adding 1.5 · 2^23 leaves that integer there for every line below
  /// 2^22 in magnitude. Beyond (and for infinities and not-a-number) the bits are some cell,
  /// which only a query reaching that far, and so covering every cell, meets.
  static uint32_t LineBits(float value) {
    return std::bit_cast<uint32_t>(value * (1 / kCellSize) + 0x1.8p23f);
  }
  static uint32_t CellOf(engine::Vector2 position) {
    return (LineBits(position.x) & kSideMask) | (LineBits(position.y) & kSideMask) << kRowShift;
  }

  std::vector<Entry>
      entries_;  // the build's monsters and their centres, in list order (first `count_`)
  std::vector<uint32_t> head_;  // per cell, its last entry (kNone when empty)
  std::vector<uint32_t> next_;  // per entry, the one before it in its cell (kNone at the first)
  size_t count_ = 0;
  float maxRadius_ = 0;
  mutable std::vector<uint32_t> found_;
};

}  // namespace dispeller
