#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/singleton.h"
#include "progression/bonus_item.h"
#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"
#include "weapons/held_item_rows.h"

namespace engine {
class Sprite;
}

namespace dispeller {

/// The passive items of the current run: the fourteen items read from table "bonus", their
/// levels, and per statistic the value that `PlayerProperty` adds to the permanent enhancements.
/// Created on first use (reads the table, every level 0), lives for the whole process;
/// `OnGameEnd` returns every level and value to 0. Main thread only.
///
/// Getters taking a type answer 0, `none` or "" for a type outside 1..14 (and for an item whose
/// table row is missing, which `ReadConfig` logs).
class Bonus : public Singleton<Bonus> {
 public:
  Bonus();

  /// The fourteen items in enumeration order.
  std::map<BonusType, BonusItem> BonusItems;

  /// Per-statistic sums read by `PlayerProperty` (percent, points or units as the item's step).
  float Damage = 0;
  /// No item raises attack speed; stays 0.
  float AttackSpeed = 0;
  float CDR = 0;
  float Range = 0;
  float ShootSpeed = 0;
  float Duration = 0;
  float Armor = 0;
  float MaxHP = 0;
  float HA = 0;
  float MoveSpeed = 0;
  float Magnent = 0;
  /// The `Copy` item's value rounded up to a whole number of projectiles.
  int32_t Copy = 0;
  float Luck = 0;
  float Exp = 0;
  float Gold = 0;

  /// (Re)builds `BonusItems` from table "bonus", every item at level 0. A missing row logs an
  /// error naming it and leaves that item with no levels (`MaxLevel` 0, never offered).
  void ReadConfig();
  /// Copies the items' values into the per-statistic fields.
  void UpdateData();
  /// Takes or raises the item by one level. The first level of an item linked to a weapon marks
  /// that weapon ready for evolution (owned or not). At `MaxLevel` nothing changes. Refreshes the
  /// in-run screen's item row when that screen exists. Returns the item's level afterwards.
  int32_t UpgradeBonus(BonusType type);

  /// Every item's level, in enumeration order.
  std::map<BonusType, int32_t> GetBonusLevels() const;
  int32_t GetBonusLevel(BonusType type) const;
  int32_t GetBonusMaxLevel(BonusType type) const;
  EquipmentType GetEvolutionSkill(BonusType type) const;
  /// The current value (`Data`).
  float GetBonusData(BonusType type) const;
  /// The value one level higher: `Data` + `StepData`, not rounded.
  float GetBonusUpgradedData(BonusType type) const;
  /// Label of the statistic row (`name_prop`).
  std::string GetBonusPropName(BonusType type) const;
  /// Display name (`name_en`).
  std::string GetBonusViewName(BonusType type) const;
  /// The type's name ("Damage").
  std::string GetBonusName(BonusType type) const;
  /// The icon "Bonus/" + type name; null when it cannot be loaded.
  std::shared_ptr<engine::Sprite> GetBonusSprite(BonusType type) const;
  /// The number of items above level 0.
  int32_t GetActivingBonusCount() const;
  /// The per-statistic field by statistic name ("Damage", "AttackSpeed", ... "Gold"); 0 for a
  /// name without a field. `PlayerProperty` reads the items through this.
  float GetStatValue(const std::string& statName) const;

  /// Display text of a value: "+7.5%", "+2", "-10%" by type; the value alone for `none` or a
  /// number outside 1..14. Up to seven significant digits, whole values without a point.
  static std::string ToStringFromData(float data, BonusType type);

  /// Every level to 0, then `UpdateData()`.
  void RemoveAllBonus();
  /// End of the run: `RemoveAllBonus()`.
  void OnGameEnd();

  /// Every kind in enumeration order with its icon and level (the item rows of the in-run and
  /// pause screens); empty while no instance exists.
  static std::vector<HeldBonus> HeldBonuses();

 private:
  const BonusItem* Find(BonusType type) const;
};

}  // namespace dispeller
