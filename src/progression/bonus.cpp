/*
 * Keeps the level of each passive item and turns the items' values into plain stat fields.
 * Construction reads the table into BonusItems at level 0 and then derives the stats. The stat
 * fields are copies, not computed on reading, so a level change must be followed by UpdateData, as
 * UpgradeBonus and RemoveAllBonus do. The per-item getters go through Find and return a neutral
 * value when there is no entry.
 */
#include "progression/bonus.h"

#include <cmath>
#include <cstdio>

#include "battlefield/hud_hooks.h"
#include "battlefield/player_property.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/easy_logger.h"
#include "platform/engine/resources.h"
#include "weapons/equipment_manager.h"
#include "weapons/held_item_rows.h"
#include "weapons/my_resource_manager.h"

namespace dispeller {
namespace {

constexpr const char* kBonusTable = "bonus";

// The value with up to seven significant digits, whole values without a point ("30", "7.5").
std::string GeneralText(float value) {
  char buffer[32];
  // Seven digits hide the rounding of a float: 0.1f is slightly above 0.1 as a double but prints
  // as "0.1". The longest result, with sign and exponent, fits the buffer easily.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

float Decimal(const CsvTable& table, const std::string& key, const char* column) {
  const std::string cell = table.GetCell(key, column);
  // A cell that does not parse is logged and counts as 0, so one bad cell does not stop the rest
  // of the table from loading.
  if (auto value = TableText::ParseDecimal(cell)) return *value;
  EasyLogger::LogError(std::string("道具表数据错误：") + key + " " + column + " = " + cell);
  return 0;
}

int32_t Integer(const CsvTable& table, const std::string& key, const char* column) {
  const std::string cell = table.GetCell(key, column);
  // Negative numbers are refused like unreadable text. A MaxLevel of -1 is logged and becomes 0,
  // and UpgradeBonus then never raises that item.
  if (auto value = TableText::ParseInt32(cell); value && *value >= 0) return *value;
  EasyLogger::LogError(std::string("道具表数据错误：") + key + " " + column + " = " + cell);
  return 0;
}

// The weapon whose plain key is `skillKey` ("1006" is Wipe), or `none` for any other text. The
// same answer as the roster's lookup, without making a roster while the table is read.
EquipmentType WeaponOfKey(std::string_view skillKey) {
  for (EquipmentType type : kEquipmentTypes)
    if (WeaponKeyOf(type) == skillKey) return type;
  return EquipmentType::none;
}

}  // namespace

std::vector<HeldBonus> Bonus::HeldBonuses() {
  std::vector<HeldBonus> held;
  // Tested first because Instance() is only wanted when a Bonus already exists; without one the
  // list is empty.
  if (!HasInstance()) return held;
  const Bonus& bonus = Instance();
  for (const auto& [type, item] : bonus.BonusItems)
    held.push_back({bonus.GetBonusSprite(type), item.Level()});
  return held;
}

Bonus::Bonus() {
  // The order matters: UpdateData copies from the items that ReadConfig creates.
  ReadConfig();
  UpdateData();
}

void Bonus::ReadConfig() {
  // Reading the table again discards all levels, and the stat fields keep their old values until
  // UpdateData runs.
  BonusItems.clear();
  const CsvTable& table = GameConfigManager::Instance().GetConfig(kBonusTable);
  for (BonusType type : kBonusTypes) {
    BonusItem item;
    item.type = type;
    // The type's name serves both as the row key in the table and, in GetBonusSprite, as the
    // icon's name.
    item.name = BonusTypeName(type);
    if (table.HasKey(item.name)) {
      item.name_prop = table.GetCell(item.name, "Name_prop");
      item.name_en = table.GetCell(item.name, "Name_en");
      item.name_cn = table.GetCell(item.name, "Name_cn");
      item.StepData = Decimal(table, item.name, "StepData");
      item.MaxLevel = Integer(table, item.name, "MaxLevel");
      item.EvolutionSkill = WeaponOfKey(table.GetCell(item.name, "SkillEvolution"));
    } else {
      // Without its row the item has no levels, so the level-up choice never offers it.
      EasyLogger::LogError("道具表缺少行：" + item.name);
    }
    item.SetLevel(0);
    // Types without a row are added too, so Find returns null only for a type outside kBonusTypes.
    BonusItems.emplace(type, std::move(item));
  }
}

// The pointer leads into BonusItems and becomes invalid when ReadConfig clears the map.
const BonusItem* Bonus::Find(BonusType type) const {
  auto found = BonusItems.find(type);
  return found == BonusItems.end() ? nullptr : &found->second;
}

void Bonus::UpdateData() {
  auto data = [this](BonusType type) {
    const BonusItem* item = Find(type);
    return item ? item->Data : 0.0f;
  };
  Damage = data(BonusType::Damage);
  // No item feeds this stat, so it is reset to 0 on every update.
  AttackSpeed = 0;
  CDR = data(BonusType::CDR);
  Range = data(BonusType::Range);
  ShootSpeed = data(BonusType::ShootSpeed);
  Duration = data(BonusType::Duration);
  Armor = data(BonusType::Armor);
  MaxHP = data(BonusType::MaxHP);
  HA = data(BonusType::HA);
  MoveSpeed = data(BonusType::MoveSpeed);
  Magnent = data(BonusType::Magnent);
  // Copy is a whole number, so a fraction is rounded up: 0.5 gives 1, and 1.2 gives 2.
  Copy = static_cast<int32_t>(std::ceil(data(BonusType::Copy)));
  Luck = data(BonusType::Luck);
  Exp = data(BonusType::Exp);
  Gold = data(BonusType::Gold);
}

int32_t Bonus::UpgradeBonus(BonusType type) {
  auto found = BonusItems.find(type);
  if (found == BonusItems.end()) {
    EasyLogger::LogError("升级失败：没有这个道具 " + BonusTypeName(type));
    return 0;
  }
  BonusItem& item = found->second;
  // An item at its highest level keeps it, but the stats are still recomputed, the display hook
  // still runs and the current level is returned.
  if (item.Level() < item.MaxLevel) {
    // Must be tested before the level rises, since it recognises the first upgrade by level 0. The
    // weapon is marked only if the equipment manager returns it at that moment; later upgrades of
    // this item do not try again.
    if (item.Level() == 0 && item.EvolutionSkill != EquipmentType::none) {
      if (auto weapon = EquipmentManager::Instance().GetEquipmentItem(item.EvolutionSkill))
        weapon->isPrepareEvolution = true;
    }
    item.SetLevel(item.Level() + 1);
  }
  UpdateData();
  // Comes after UpdateData, so the display reads levels and stats that match.
  if (HudHooks::UpdateBonusItems) HudHooks::UpdateBonusItems();
  return item.Level();
}

std::map<BonusType, int32_t> Bonus::GetBonusLevels() const {
  std::map<BonusType, int32_t> levels;
  // Walks the list of types rather than BonusItems, so the result has an entry for each listed
  // type, with 0 when there is no item.
  for (BonusType type : kBonusTypes) levels[type] = GetBonusLevel(type);
  return levels;
}

int32_t Bonus::GetBonusLevel(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->Level() : 0;
}

int32_t Bonus::GetBonusMaxLevel(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->MaxLevel : 0;
}

EquipmentType Bonus::GetEvolutionSkill(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->EvolutionSkill : EquipmentType::none;
}

float Bonus::GetBonusData(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->Data : 0.0f;
}

float Bonus::GetBonusUpgradedData(BonusType type) const {
  const BonusItem* item = Find(type);
  // Adds one step without looking at MaxLevel: with Data 20 and StepData 10 it returns 30, also
  // for an item that cannot rise further.
  return item ? item->Data + item->StepData : 0.0f;
}

std::string Bonus::GetBonusPropName(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->name_prop : std::string();
}

std::string Bonus::GetBonusViewName(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->name_en : std::string();
}

std::string Bonus::GetBonusName(BonusType type) const {
  const BonusItem* item = Find(type);
  return item ? item->name : std::string();
}

std::shared_ptr<engine::Sprite> Bonus::GetBonusSprite(BonusType type) const {
  const BonusItem* item = Find(type);
  if (!item) return nullptr;
  // Without a resource manager the icon is loaded directly from the icon path under the same item
  // name.
  if (MyResourceManager* resources = MyResourceManager::Instance())
    return resources->LoadBonusIconSync(item->name);
  return engine::Resources::LoadSprite(MyResourceManager::kBonusIconPath + item->name);
}

int32_t Bonus::GetActivingBonusCount() const {
  int32_t count = 0;
  for (const auto& [type, item] : BonusItems)
    if (item.Level() > 0) ++count;
  return count;
}

float Bonus::GetStatValue(const std::string& statName) const {
  // Built once and shared; it stores member pointers, not values, so each lookup reads the current
  // field of this object.
  static const std::map<std::string, float Bonus::*, std::less<>> kFloatStats = {
      {"Damage", &Bonus::Damage},       {"AttackSpeed", &Bonus::AttackSpeed},
      {"CDR", &Bonus::CDR},             {"Range", &Bonus::Range},
      {"ShootSpeed", &Bonus::ShootSpeed}, {"Duration", &Bonus::Duration},
      {"Armor", &Bonus::Armor},         {"MaxHP", &Bonus::MaxHP},
      {"HA", &Bonus::HA},               {"MoveSpeed", &Bonus::MoveSpeed},
      {"Magnent", &Bonus::Magnent},     {"Luck", &Bonus::Luck},
      {"Exp", &Bonus::Exp},             {"Gold", &Bonus::Gold}};
  // Handled apart because Copy is an integer and a pointer to a float member cannot refer to it. A
  // name found in neither place gives 0.
  if (statName == "Copy") return static_cast<float>(Copy);
  auto found = kFloatStats.find(statName);
  return found == kFloatStats.end() ? 0.0f : this->*(found->second);
}

std::string Bonus::ToStringFromData(float data, BonusType type) {
  const std::string value = GeneralText(data);
  // The sign and unit depend only on the type, not on the sign of the value: 7.5 reads "-7.5%" for
  // CDR and "+7.5%" for Damage, while 2 reads "+2" for Armor.
  switch (type) {
    case BonusType::Damage:
    case BonusType::Range:
    case BonusType::ShootSpeed:
    case BonusType::Duration:
    case BonusType::MaxHP:
    case BonusType::MoveSpeed:
    case BonusType::Magnent:
    case BonusType::Exp:
    case BonusType::Gold:
      return "+" + value + "%";
    case BonusType::Armor:
    case BonusType::HA:
    case BonusType::Copy:
    case BonusType::Luck:
      return "+" + value;
    case BonusType::CDR:
      return "-" + value + "%";
    default:
      return value;
  }
}

void Bonus::RemoveAllBonus() {
  // Only the levels go back to 0; names, steps and limits from the table stay, so it need not be
  // read again. Unlike UpgradeBonus, this does not call the display hook.
  for (auto& [type, item] : BonusItems) item.SetLevel(0);
  UpdateData();
}

void Bonus::OnGameEnd() { RemoveAllBonus(); }

}  // namespace dispeller
