#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "profile/enchance_type.h"

namespace dispeller {

/// One permanent enhancement: its level (0..`MaxLevel`) and the value that level gives.
class EnchanceItem {
 public:
  EnchanceItem() = default;
  EnchanceItem(std::string itemName, EnchanceType itemType);

  /// Row key in the table "enchance" and name of the screen entry: the type's name.
  std::string name;
  EnchanceType type = EnchanceType::Damage;
  /// Highest level; the table's "MaxLevel".
  int32_t MaxLevel = 5;
  /// Value gained per level; the table's "StepData".
  float StepData = 10.0f;
  /// Current value: 0 at level 0, else `StepData` × level rounded to one decimal.
  float Data = 0;

  int32_t Level() const { return level; }
  /// Bounded level write: a level outside 0..`MaxLevel` logs an error and changes nothing.
  /// Returns whether the level was stored.
  bool SetLevel(int32_t newLevel);
  /// Sets `MaxLevel` and `StepData`, then writes the level.
  void SetData(int32_t maxLevel, float stepData, int32_t newLevel);

  /// `StepData` × `level` (single-precision product) rounded to one decimal, halves to even.
  static float RoundedValue(float stepData, int32_t level);
  /// Gold for the next level: max(2000, 18000 − (`MaxLevel` − level) × 2000).
  int32_t NextLevelPrice() const;
  /// The gold paid for the levels from `fromLevel` up to `toLevel` when `toLevel` was the
  /// table's maximum: the price each of those levels had then. 0 when `toLevel` <= `fromLevel`.
  static int64_t PriceOfTopLevels(int32_t fromLevel, int32_t toLevel);

  /// Installed at boot: rebuilds the weapons whose reach is built once (the garlic's ring) when
  /// the range enhancement changes level. Empty: nothing is rebuilt.
  static std::function<void()> RangeChanged;

 private:
  int32_t level = 0;
};

/// The name of an enhancement ("Damage", "Magnent", ...), also its table row key.
const char* EnchanceTypeName(EnchanceType type);

}  // namespace dispeller
