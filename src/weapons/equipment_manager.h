#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/lazy_singleton.h"
#include "weapons/equipment_item.h"
#include "weapons/equipment_type.h"
#include "weapons/held_item_rows.h"

namespace engine {
class Sprite;
}

namespace dispeller {

class Charactor;
class Equipment;

/// The weapon roster of a run: every type's level and evolution state; adds, upgrades, removes
/// and evolves the hero's slots; answers the screens (names, icons, levels). Created on first
/// use; `OnGameEnd()` removes every slot and drops the instance, so nothing carries over to the
/// next run. Levels stay within 0 to 8. Refused operations log an error and change nothing.
///
/// The hero is the battlefield's (`MySceneManager::charactor`); without a hero, operations
/// that need one log an error and return false.
class EquipmentManager : public LazySingleton<EquipmentManager> {
 public:
  /// Type → index of its current slot in the hero's `Equipments`, for equipped types.
  std::map<EquipmentType, int32_t> EquipmentKeys;
  /// One entry per type 1 to 15.
  std::map<EquipmentType, std::shared_ptr<EquipmentItem>> EquipmentItems;
  /// Entries of the types added during the run, in the order of adding.
  std::vector<std::shared_ptr<EquipmentItem>> ActivingEquipmentItems;
  /// Type → plain weapon key ("1001" .. "1015").
  std::map<EquipmentType, std::string> SkillKeys;

  /// Reruns `InitSkillKeys()` and `InitEquipmentItems()` (called on creation).
  void Init();
  void InitSkillKeys();
  /// Every type at level 0, `MaxLevel` 8, no flags.
  void InitEquipmentItems();

  /// Adds a slot of `type` to the hero at the entry's level (level 0 becomes 1 through the
  /// slot's `LevelUp`). False when already equipped, the type has no slot maker, no hero
  /// exists or the slot could not be equipped.
  bool AddEquipment(EquipmentType type);
  /// Level 0: `AddEquipment`; otherwise one level more, up to 8.
  void UpgradeEquipment(EquipmentType type);
  /// One level up or down within 0..`MaxLevel`; a type without a slot changes nothing.
  /// Returns the entry (null for a type outside 1 to 15).
  std::shared_ptr<EquipmentItem> ChangeEquipmentLevel(EquipmentType type, bool isIncrease);
  /// The same by type name ("Knife"); an unknown name logs an error and returns null.
  std::shared_ptr<EquipmentItem> ChangeEquipmentLevel(std::string_view name, bool isIncrease);
  /// Removes the type if equipped (false), else adds it (true).
  bool SwitchEquipState(EquipmentType type);
  /// Stops the type's slot (it stays in the hero's list); its entry keeps its level.
  bool RemoveEquipment(EquipmentType type);
  /// Removes the slot of every active entry.
  void RemoveAllEquipment();
  /// Replaces the slot by its evolved slot (level 8, flag set, evolving type, not yet evolved).
  bool EvolutionEquipment(EquipmentType type);

  bool IsEquipmentActive(EquipmentType type) const;
  bool IsEquipmentRevolution(EquipmentType type) const;
  /// The hero's current slot for the type, or null when not equipped.
  Equipment* GetEquipment(EquipmentType type) const;
  /// The entry, or null for a type outside 1 to 15.
  std::shared_ptr<EquipmentItem> GetEquipmentItem(EquipmentType type) const;
  int32_t GetEquipmentLevel(EquipmentType type) const;
  int32_t GetEquipmentMaxLevel(EquipmentType type) const;
  /// All fifteen levels.
  std::map<EquipmentType, int32_t> GetEquipmentLevels() const;
  const std::vector<std::shared_ptr<EquipmentItem>>& GetActivingEquipmentItems() const {
    return ActivingEquipmentItems;
  }

  /// The roster's active weapons in the order of adding, with icon, level and evolution (the
  /// weapon rows of the in-run and pause screens); empty while no roster exists.
  static std::vector<HeldWeapon> HeldWeapons();
  /// The enumeration value of a type name; nothing for an unknown name.
  static std::optional<EquipmentType> GetEquipmentType(std::string_view name);
  /// The plain weapon key of the type ("" outside 1 to 15).
  std::string GetSkillKey(EquipmentType type) const;
  /// The type whose plain key is `skillKey`, or `none`.
  EquipmentType GetEquipmentTypeFromSkillKey(std::string_view skillKey) const;
  /// Types 1 to 15 in enumeration order.
  std::vector<EquipmentType> GetEquipmentTypeViewList() const;

  /// Columns "Name", "Name_cn", "Name_en", "Description" of table "skill", plain row.
  std::string GetName(EquipmentType type) const;
  std::string GetNameCN(EquipmentType type) const;
  std::string GetViewName(EquipmentType type) const;
  std::string GetDescription(EquipmentType type) const;
  /// The icon "SkillIcon/" + plain key, the same before and after evolution.
  std::shared_ptr<engine::Sprite> GetSprite(EquipmentType type) const;

  /// Eight lines of base and growth of the slot's values, or "Not Equiped".
  std::string GetEquipmentGamingDataString(EquipmentType type) const;
  /// When `Garlic` is equipped, its slot's `UpdateRange()`.
  void UpdateSkillRange();
  /// When `Garlic` is equipped, its slot's rebuild `delay` s later (the hero's fall).
  void LateUpdateSkillRange(float delay);

  /// End of the run: `RemoveAllEquipment()`, then the instance is dropped.
  void OnGameEnd();

 private:
  friend class LazySingleton<EquipmentManager>;
  EquipmentManager() = default;

  Charactor* Hero() const;
  /// Makes, equips and records a slot; false (logged) when it could not.
  bool AttachSlot(EquipmentType type, bool evolved, int32_t level);
  /// Refreshes the in-run screen's weapon row; logs "noooooo!" when asked to and it is closed.
  void RefreshWeaponRow(bool logWhenClosed) const;
};

}  // namespace dispeller
