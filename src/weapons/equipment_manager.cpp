/*
 * Keeps a run's weapons in step across the roster entry (`EquipmentItem`), the slot component on
 * the hero, and `EquipmentKeys`, which maps a type to the slot's index in the hero's `Equipments`.
 * `Init` must fill the entries before a weapon can be added. Adding and evolving go through
 * `AttachSlot`, which records the index; level changes move the slot first and then copy its level
 * into the entry. Removal stops the slot and drops the index but keeps the entry and its level, so
 * a weapon can return where it left off.
 */
#include "weapons/equipment_manager.h"

#include <algorithm>

#include "battlefield/charactor.h"
#include "battlefield/hud_hooks.h"
#include "battlefield/my_scene_manager.h"
#include "data/game_config_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "weapons/equipment.h"
#include "weapons/equipment_factory.h"
#include "weapons/held_item_rows.h"
#include "weapons/my_resource_manager.h"

namespace dispeller {
namespace {

constexpr const char* kSkillTable = "skill";


// The cast comes before the division so the fraction survives: 1500 gives 1.5, not 1.
std::string Seconds(int32_t milliseconds) {
  return EasyLogger::FloatText(static_cast<float>(milliseconds) / 1000.0f);
}

}  // namespace

std::vector<HeldWeapon> EquipmentManager::HeldWeapons() {
  std::vector<HeldWeapon> weapons;
  // Tested before `Instance()` is used, so asking for the list outside a run simply gives an empty
  // one.
  if (!HasInstance()) return weapons;
  const EquipmentManager& roster = Instance();
  for (const auto& item : roster.GetActivingEquipmentItems())
    weapons.push_back({roster.GetSprite(item->type), item->level, item->isEvolution});
  return weapons;
}

void EquipmentManager::Init() {
  InitSkillKeys();
  InitEquipmentItems();
}

void EquipmentManager::InitSkillKeys() {
  SkillKeys.clear();
  for (EquipmentType type : kEquipmentTypes) SkillKeys[type] = WeaponKeyOf(type);
}

void EquipmentManager::InitEquipmentItems() {
  // Entries are replaced by new objects, not reset, so a shared pointer taken earlier goes on
  // showing the old values.
  EquipmentItems.clear();
  for (EquipmentType type : kEquipmentTypes) {
    auto item = std::make_shared<EquipmentItem>();
    item->name = EquipmentTypeName(type);
    item->type = type;
    item->level = 0;
    item->MaxLevel = 8;
    EquipmentItems[type] = std::move(item);
  }
}

// Looked up on each call and not cached, so callers must handle null when there is no scene or the
// scene has no hero.
Charactor* EquipmentManager::Hero() const {
  MySceneManager* scene = MySceneManager::Instance();
  return scene ? scene->charactor.get() : nullptr;
}

// Makes the slot component first and then asks the hero to equip it at `level`. `EquipmentKeys` is
// written only when both steps succeed, so after a failure the type counts as not equipped.
bool EquipmentManager::AttachSlot(EquipmentType type, bool evolved, int32_t level) {
  const std::string name = EquipmentTypeName(type);
  Charactor* hero = Hero();
  if (!hero || !hero->gameObject()) {
    EasyLogger::LogError("AddEquipment() 失败，英雄不存在：" + name);
    return false;
  }
  Equipment* slot = EquipmentFactory::Make(type, evolved, *hero->gameObject());
  if (!slot) {
    // A type whose family has not registered its slot yet: the run goes on without it.
    EasyLogger::LogError("AddEquipment() 失败，类型不存在添加方法：" + name);
    return false;
  }
  const int32_t index = hero->AddEquipment(slot, level);
  if (index < 0) {
    EasyLogger::LogError("AddEquipment() 失败，装备无法装备：" + name);
    // The unequipped slot has no scheduler entries; it stays inert on the hero's object.
    slot->SetEnabled(false);
    return false;
  }
  // The stored value is a position in the hero's `Equipments`. Moving or erasing elements of that
  // list while a key is held would make `GetEquipment` return another weapon's slot.
  EquipmentKeys[type] = index;
  return true;
}

// A weapon taken for the first time is attached at level 0 and then raised to 1. One that was
// removed at level 5 is attached at 5 and not raised.
bool EquipmentManager::AddEquipment(EquipmentType type) {
  const std::string name = EquipmentTypeName(type);
  if (EquipmentKeys.contains(type)) {
    EasyLogger::LogError("AddEquipment() 失败，装备已经装备：" + name);
    return false;
  }
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  if (!item) {
    EasyLogger::LogError("AddEquipment() 失败，类型不存在添加方法：" + name);
    return false;
  }
  if (!AttachSlot(type, false, item->level)) return false;
  // A type added again after a removal is already in the list and keeps its level.
  if (std::find(ActivingEquipmentItems.begin(), ActivingEquipmentItems.end(), item) ==
      ActivingEquipmentItems.end())
    ActivingEquipmentItems.push_back(item);
  // `GetEquipment` works here because `AttachSlot` has just stored the index. The slot levels up
  // before `SetLevel` runs, since `SetLevel` builds its text from the slot's values.
  if (item->level == 0) item->SetLevel(GetEquipment(type)->LevelUp());
  RefreshWeaponRow(true);
  return true;
}

void EquipmentManager::UpgradeEquipment(EquipmentType type) {
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  if (!item) return;
  if (item->level <= 0)
    AddEquipment(type);
  else if (item->MaxLevel >= item->level)
    ChangeEquipmentLevel(type, true);
}

// Returns the entry even when nothing moved, for example at the cap or without a slot; null means
// only that the type has no entry. Callers that need to know whether the level changed must
// compare it themselves.
std::shared_ptr<EquipmentItem> EquipmentManager::ChangeEquipmentLevel(EquipmentType type,
                                                                      bool isIncrease) {
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  if (!item) return nullptr;
  // Only an equipped type has a slot whose level can move.
  if (Equipment* slot = GetEquipment(type)) {
    if (isIncrease) {
      // The entry's cap is what limits the level, since the slot's `LevelUp` has no upper bound: 7
      // may become 8, but 8 may not become 9.
      if (item->MaxLevel >= item->level + 1) item->SetLevel(slot->LevelUp());
    } else if (item->level - 1 >= 0) {
      // Going from 1 to 0 is allowed and leaves the slot attached; at 0 nothing is lowered.
      item->SetLevel(slot->LevelDown());
    }
  }
  RefreshWeaponRow(false);
  return item;
}

std::shared_ptr<EquipmentItem> EquipmentManager::ChangeEquipmentLevel(std::string_view name,
                                                                      bool isIncrease) {
  std::optional<EquipmentType> type = GetEquipmentType(name);
  // An unknown name and the placeholder `none` are refused alike, with an error line.
  if (!type || *type == EquipmentType::none) {
    EasyLogger::LogError("ChangeEquipmentLevel() 失败，类型不存在：" + std::string(name));
    return nullptr;
  }
  return ChangeEquipmentLevel(*type, isIncrease);
}

bool EquipmentManager::SwitchEquipState(EquipmentType type) {
  if (EquipmentKeys.contains(type)) {
    RemoveEquipment(type);
    return false;
  }
  AddEquipment(type);
  return true;
}

// Stops the slot but leaves the type's entry, its level and its place in `ActivingEquipmentItems`,
// which `AddEquipment` relies on when the weapon comes back.
bool EquipmentManager::RemoveEquipment(EquipmentType type) {
  auto key = EquipmentKeys.find(type);
  if (key == EquipmentKeys.end()) {
    EasyLogger::LogError("RemoveEquipment() 失败，装备未装备：" + EquipmentTypeName(type));
    return false;
  }
  // The slot is found through `EquipmentKeys`, so it has to be stopped before the key is erased.
  if (Equipment* slot = GetEquipment(type)) slot->Remove();
  EquipmentKeys.erase(key);
  return true;
}

void EquipmentManager::RemoveAllEquipment() {
  // `RemoveEquipment` changes `EquipmentKeys` but not the list walked here, so the loop stays
  // valid. The check skips types already removed, which would otherwise log an error.
  for (const auto& item : ActivingEquipmentItems)
    if (EquipmentKeys.contains(item->type)) RemoveEquipment(item->type);
}

// Needs an entry that is prepared, not yet evolved and exactly at its cap (level 8 of 8), a type
// that can evolve, and an attached slot. All of this is tested before anything changes, so a
// refusal at these checks leaves the weapon running as it was.
bool EquipmentManager::EvolutionEquipment(EquipmentType type) {
  const std::string name = EquipmentTypeName(type);
  EasyLogger::Log("进化技能：" + name);
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  if (!item) {
    EasyLogger::LogError("EvolutionEquipment() 失败，类型无法进化：" + name);
    return false;
  }
  if (item->isEvolution) {
    EasyLogger::LogError("技能进化失败，已经进化" + name);
    return false;
  }
  if (!item->isPrepareEvolution) {
    EasyLogger::LogError("技能进化失败，条件未达成" + name);
    return false;
  }
  if (item->MaxLevel < 1 || item->level != item->MaxLevel) {
    EasyLogger::LogError("技能进化失败，等级不足" + name + ": lv." + std::to_string(item->level));
    return false;
  }
  if (!CanEvolve(type)) {
    EasyLogger::LogError("EvolutionEquipment() 失败，类型无法进化：" + name);
    return false;
  }
  Equipment* old = GetEquipment(type);
  if (!old) {
    EasyLogger::LogError("EvolutionEquipment() 失败，装备未装备：" + name);
    return false;
  }
  // Checked before the plain slot stops, so a weapon without an evolved slot stays as it was.
  Charactor* hero = Hero();
  if (!hero || !EquipmentFactory::IsRegistered(type, true)) {
    EasyLogger::LogError("EvolutionEquipment() 失败，类型不存在进化方法：" + name);
    return false;
  }
  // The plain slot stops before the evolved one is attached, so the two don't fire side by side.
  // `AttachSlot` then stores the new index under the same type, and the level carries over from
  // the entry.
  old->Remove();
  EquipmentKeys.erase(type);
  if (!AttachSlot(type, true, item->level)) {
    // The evolved slot could not be equipped: a new plain slot carries the weapon on.
    AttachSlot(type, false, item->level);
    // `isEvolution` is still false here, so the evolution can be tried again.
    return false;
  }
  item->isEvolution = true;
  RefreshWeaponRow(true);
  return true;
}

// Tells whether the weapon was taken in this run, not whether it is firing: `RemoveEquipment`
// leaves the list alone, so this stays true after a removal. Whether a slot is attached shows in
// `EquipmentKeys`.
bool EquipmentManager::IsEquipmentActive(EquipmentType type) const {
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  return item && std::find(ActivingEquipmentItems.begin(), ActivingEquipmentItems.end(), item) !=
                     ActivingEquipmentItems.end();
}

bool EquipmentManager::IsEquipmentRevolution(EquipmentType type) const {
  std::shared_ptr<EquipmentItem> item = GetEquipmentItem(type);
  return item && item->isEvolution;
}

// Null when the type is not equipped, when there is no hero, or when the index doesn't fit the
// current hero's list. Callers must test the result even if `EquipmentKeys` contains the type.
Equipment* EquipmentManager::GetEquipment(EquipmentType type) const {
  auto key = EquipmentKeys.find(type);
  Charactor* hero = Hero();
  if (key == EquipmentKeys.end() || !hero) return nullptr;
  if (key->second < 0 || key->second >= static_cast<int32_t>(hero->Equipments.size()))
    return nullptr;
  return hero->Equipments[static_cast<size_t>(key->second)].get();
}

std::shared_ptr<EquipmentItem> EquipmentManager::GetEquipmentItem(EquipmentType type) const {
  auto it = EquipmentItems.find(type);
  return it == EquipmentItems.end() ? nullptr : it->second;
}

// A type without an entry gives 0, the same answer as a weapon that was never taken.
int32_t EquipmentManager::GetEquipmentLevel(EquipmentType type) const {
  auto item = GetEquipmentItem(type);
  return item ? item->level : 0;
}

int32_t EquipmentManager::GetEquipmentMaxLevel(EquipmentType type) const {
  auto item = GetEquipmentItem(type);
  return item ? item->MaxLevel : 0;
}

std::map<EquipmentType, int32_t> EquipmentManager::GetEquipmentLevels() const {
  std::map<EquipmentType, int32_t> levels;
  for (const auto& [type, item] : EquipmentItems) levels[type] = item->level;
  return levels;
}

std::optional<EquipmentType> EquipmentManager::GetEquipmentType(std::string_view name) {
  return EquipmentTypeFromName(name);
}

std::string EquipmentManager::GetSkillKey(EquipmentType type) const {
  auto it = SkillKeys.find(type);
  return it == SkillKeys.end() ? std::string() : it->second;
}

// Scans the map for an exact match, since the keys are stored by type; no match gives `none`,
// which callers have to check.
EquipmentType EquipmentManager::GetEquipmentTypeFromSkillKey(std::string_view skillKey) const {
  for (const auto& [type, key] : SkillKeys)
    if (key == skillKey) return type;
  return EquipmentType::none;
}

std::vector<EquipmentType> EquipmentManager::GetEquipmentTypeViewList() const {
  return {kEquipmentTypes.begin(), kEquipmentTypes.end()};
}

std::string EquipmentManager::GetName(EquipmentType type) const {
  return GameConfigManager::Instance().GetConfigValue(kSkillTable, GetSkillKey(type), "Name");
}

std::string EquipmentManager::GetNameCN(EquipmentType type) const {
  return GameConfigManager::Instance().GetConfigValue(kSkillTable, GetSkillKey(type), "Name_cn");
}

std::string EquipmentManager::GetViewName(EquipmentType type) const {
  return GameConfigManager::Instance().GetConfigValue(kSkillTable, GetSkillKey(type), "Name_en");
}

std::string EquipmentManager::GetDescription(EquipmentType type) const {
  return GameConfigManager::Instance().GetConfigValue(kSkillTable, GetSkillKey(type),
                                                      "Description");
}

std::shared_ptr<engine::Sprite> EquipmentManager::GetSprite(EquipmentType type) const {
  const std::string key = GetSkillKey(type);
  // Without a resource manager the icon is loaded directly from the same icon path, so this also
  // works before one exists.
  if (MyResourceManager* resources = MyResourceManager::Instance())
    return resources->LoadSkillIconSync(key);
  return engine::Resources::LoadSprite(MyResourceManager::kSkillIconPath + key);
}

// Shows base and growth side by side, without the hero's own statistics. Cooldown growth is in
// milliseconds and is subtracted, so 1500 and 300 appear as 1.5 minus 0.3 seconds, while duration
// growth is a percentage and is printed as it stands.
std::string EquipmentManager::GetEquipmentGamingDataString(EquipmentType type) const {
  Equipment* slot = EquipmentKeys.contains(type) ? GetEquipment(type) : nullptr;
  if (!slot) return "Not Equiped";
  SkillProp& p = *slot->Props;
  const auto n = [](int32_t v) { return std::to_string(v); };
  return "伤害: " + n(p.Damage_skill_base()) + " + " + n(p.Damage_skill_growth()) + "\n" +
         "攻速: " + n(p.AttackSpeed_skill_base()) + " + " + n(p.AttackSpeed_skill_growth()) +
         "%\n" + " CD : " + Seconds(p.CD_skill_base()) + " - " + Seconds(p.CD_skill_growth()) +
         "s\n" + "范围: " + n(p.Range_skill_base()) + " + " + n(p.Range_skill_growth()) + "%\n" +
         "射速: " + n(p.ShootSpeed_skill_base()) + " + " + n(p.ShootSpeed_skill_growth()) + "%\n" +
         "持续: " + Seconds(p.Duration_skill_base()) + "s + " + n(p.Duration_skill_growth()) +
         "%\n" + "复制: " + n(p.BulletCount_skill_base()) + " + " +
         n(p.BulletCount_skill_growth()) + "\n" + "穿透: " + n(p.PenetrateCount_skill_base()) +
         " + " + n(p.PenetrateCount_skill_growth()) + "\n";
}

// `EquipmentItem::SetLevel` calls this for the aura after storing its level. With no aura slot
// attached it does nothing.
void EquipmentManager::UpdateSkillRange() {
  if (Equipment* garlic = GetEquipment(EquipmentType::Garlic)) garlic->UpdateRange();
}

void EquipmentManager::LateUpdateSkillRange(float delay) {
  if (Equipment* garlic = GetEquipment(EquipmentType::Garlic)) garlic->LateUpdateRange(delay);
}

void EquipmentManager::RefreshWeaponRow(bool logWhenClosed) const {
  // The hook is tested before it is called, and an unset hook counts as a closed HUD. Adding and
  // evolving ask for the log line in that case; level changes don't.
  const bool shown = HudHooks::UpdateSkillItems && HudHooks::UpdateSkillItems();
  if (!shown && logWhenClosed) {
    // Kept on purpose: the line marks a weapon change made while the HUD is closed.
    EasyLogger::Log("noooooo!");
  }
}

void EquipmentManager::OnGameEnd() {
  // The slots are stopped while the roster can still find them through its keys; after
  // `DropInstance` no member is used.
  RemoveAllEquipment();
  DropInstance();
}

}  // namespace dispeller
