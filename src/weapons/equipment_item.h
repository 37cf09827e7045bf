#pragma once
#include <cstdint>
#include <string>

#include "weapons/equipment_type.h"

namespace dispeller {

/// The roster's entry of one weapon type for the current run.
class EquipmentItem {
 public:
  /// The type's enumeration name ("Knife").
  std::string name;
  EquipmentType type = EquipmentType::none;
  /// Level reached in this run; 0 = never taken. Write it through `SetLevel`.
  int32_t level = 0;
  /// The roster's cap, 8 for every type.
  int32_t MaxLevel = 8;
  /// Set when the passive item that evolves this weapon has been taken.
  bool isPrepareEvolution = false;
  /// Set once the type has evolved.
  bool isEvolution = false;
  /// Debug description of the slot's values, refreshed at every `SetLevel`.
  std::string Data;

  int32_t Level() const { return level; }
  /// Stores `value`, refreshes `Data` from the roster and, for the aura (`Garlic`) at a level
  /// other than 0, asks the roster to rebuild it at its new size.
  void SetLevel(int32_t value);
  /// `MaxLevel` > 0 and `level` = `MaxLevel`.
  bool isFullLevel() const { return MaxLevel > 0 && level == MaxLevel; }
};

}  // namespace dispeller
