#pragma once
#include <string>

#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"

namespace dispeller {

/// Player-facing names and value texts from the string tables, so a weapon, an item or a
/// statistic reads the same on every screen in the chosen language.
struct DisplayTexts {
  static std::string WeaponName(EquipmentType type);
  /// The weapon's description; the Shield's names the damage it absorbs and for how long.
  static std::string WeaponDescription(EquipmentType type);
  static std::string BonusName(BonusType type);
  /// A statistic by its name ("Damage", "CDR", ...; the sixteen of the hero).
  static std::string StatName(const std::string& stat);
  /// A statistic's value with its unit ("+12 %", "3 pt").
  static std::string StatValue(const std::string& stat, float value);
  /// What raising a statistic by `step` does, in words ("+10 % area", "−8 % cooldown").
  static std::string StatEffect(const std::string& stat, float step);
  /// Shortest decimal form (12, 2.5, 0.3).
  static std::string Number(float value);
};

}  // namespace dispeller
