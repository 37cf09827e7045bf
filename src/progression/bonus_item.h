#pragma once
#include <cstdint>
#include <string>

#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"

namespace dispeller {

/// One passive item of the current run: its table row, its level and the value it gives.
class BonusItem {
 public:
  BonusType type = BonusType::none;
  /// The type's name: the table row key and the icon name.
  std::string name;
  /// Label of the statistic row on a choice card ("Damage", "Cooldown").
  std::string name_prop;
  /// Display name on cards ("Power Gem").
  std::string name_en;
  /// Chinese name; kept, not shown.
  std::string name_cn;
  /// The weapon this item prepares for evolution when first taken, or `none`.
  EquipmentType EvolutionSkill = EquipmentType::none;
  /// Highest level.
  int32_t MaxLevel = 0;
  /// Value gained per level (percent, points or units depending on the statistic).
  float StepData = 0;
  /// Current value: 0 at level 0, else `StepData` × level rounded to one decimal (halves to
  /// even). Written by `SetLevel` only.
  float Data = 0;

  int32_t Level() const { return level; }
  /// Stores `value` and recomputes `Data`. A value outside 0..`MaxLevel` is refused with an error
  /// line; the item then keeps its level and value. Returns whether the level was stored.
  bool SetLevel(int32_t value);

  /// `StepData` × `level` as a single-precision product, rounded to one decimal, halves to even
  /// (0.25 × 1 gives 0.2; 0.25 × 3 gives 0.8).
  static float RoundedData(float stepData, int32_t level);

 private:
  int32_t level = 0;
};

}  // namespace dispeller
