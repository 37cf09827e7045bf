/*
 * Turns a row of the skill table into a weapon that fires by itself. `LoadEquipData` reads the
 * bases, parses the level config and writes the level's growth into `Props`, in that order because
 * each step uses the one before. `StartCooldown` then leaves a per-frame entry that compares the
 * time since `time` with `CD()` and calls `ShootSkill`. That goes through `FireSkill` and may
 * schedule a volley, whose later shots use `FireSkill` too. `Remove` and `OnDestroy` both stop
 * these entries through `RemoveScheduled`.
 */
#include "weapons/equipment.h"

#include <optional>

#include "battlefield/charactor.h"
#include "data/calculate_center.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "weapons/my_resource_manager.h"
#include "weapons/skill.h"

namespace dispeller {
namespace {

constexpr const char* kSkillTable = "skill";

}  // namespace

Equipment::Equipment() : time(TimeManager::time) {}

Equipment::~Equipment() = default;

// The cut is fixed at four characters and needs the trailing `s`: a four-character key such as
// "100s" comes back unchanged, as does any key without the suffix.
std::string Equipment::RowKeyOf(std::string_view key) {
  if (key.ends_with('s') && key.size() >= 4) return std::string(key.substr(0, 4));
  return std::string(key);
}

std::string Equipment::GetSettingValue(std::string_view property) const {
  return GameConfigManager::Instance().GetConfigValue(kSkillTable, RowKeyOf(SkillKey), property);
}

bool Equipment::LoadRow() {
  SkillProp& p = *Props;
  p.Key = GetSettingValue("Key");
  p.Name = GetSettingValue("Name");
  p.Name_cn = GetSettingValue("Name_cn");
  p.LevelConfigStr = GetSettingValue("LevelConfigStr");

  bool sound = true;
  // A bad cell yields 0 and marks the row, but reading goes on, so one attempt logs all the faulty
  // columns.
  auto readInt = [&](std::string_view column) -> int32_t {
    const std::string text = GetSettingValue(column);
    std::optional<int32_t> value = TableText::ParseInt32(text);
    if (value) return *value;
    EasyLogger::LogError("装备失败，数值无法解析：" + SkillKey + " " + std::string(column) + " \"" +
                         text + "\"");
    sound = false;
    return 0;
  };
  p.MaxLevel = readInt("MaxLevel");
  p.Damage_skill_base() = readInt("Damage");
  p.CD_skill_base() = readInt("CD");
  p.Range_skill_base() = readInt("Range");
  p.ShootSpeed_skill_base() = readInt("ShootSpeed");
  p.Duration_skill_base() = readInt("Duration");
  p.BulletCount_skill_base() = readInt("BulletCount");
  p.PenetrateCount_skill_base() = readInt("PenetrateCount");
  // Growth is cleared here because `Props` may hold an earlier level's values; `UpdateGrowthProps`
  // fills it once the level config is parsed.
  for (SkillUpgradeType type : kSkillUpgradeTypes) p.Growth(type) = 0;
  return sound;
}

bool Equipment::LoadEquipData(Charactor* hero, int32_t level) {
  // A malformed row would give the weapon zero values (a zero cooldown fires every frame), so
  // such a slot is refused instead.
  if (!LoadRow()) return false;
  character = hero ? hero->RefAs<Charactor>() : engine::Ref<Charactor>();
  isEquiped = true;
  Level = level;
  LoadSkillConfig();
  UpdateGrowthProps(Level);
  return true;
}

bool Equipment::Equip(Charactor* hero, int32_t level) {
  if (!LoadEquipData(hero, level)) return false;
  StartCooldown();
  return true;
}

void Equipment::StartCooldown() {
  // Measuring starts from now, so the new cycle waits a full cooldown; the old entry goes first so
  // that two cycles don't run for one slot.
  time = TimeManager::time;
  funcstr.Remove();
  funcstr = NormalInCD();
}

// Unlike a malformed number in the row, errors here don't refuse the slot: they are logged and
// whatever was parsed is used. `MaxLevel` comes from the parsed config, not from the table column
// kept in `Props->MaxLevel`.
void Equipment::LoadSkillConfig() {
  ParsedLevelConfig parsed = ParseSkillLevelConfig(Props->LevelConfigStr);
  for (const std::string& error : parsed.errors)
    EasyLogger::LogError("技能等级配置错误：" + SkillKey + " " + error);
  SkillLevelConfig = std::move(parsed.config);
  MaxLevel = parsed.maxLevel;
}

std::map<SkillUpgradeType, SkillGrowthInfo> Equipment::GetSkillGrowthInfo(int32_t level) {
  std::vector<std::string> errors;
  auto growth = ComputeSkillGrowth(*Props, SkillLevelConfig, MaxLevel, level, &errors);
  for (const std::string& error : errors)
    EasyLogger::LogError("技能等级配置错误：" + SkillKey + " " + error);
  return growth;
}

// Growth is assigned, not added, so applying the same level twice doesn't stack and going down a
// level works the same way as going up.
SkillProp& Equipment::UpdateGrowthProps(int32_t level) {
  for (const auto& [type, info] : GetSkillGrowthInfo(level)) Props->Growth(type) = info.growthData;
  return *Props;
}

ActiveHandle Equipment::NormalInCD() {
  auto* am = ActiveManager::Instance();
  if (!am) {
    EasyLogger::LogError("冷却启动失败，调度器不存在：" + SkillKey);
    return {};
  }
  // The entry holds a handle, not the slot itself: it cannot reach a destroyed slot.
  return {am, am->JoinPerFrame(
                  [self = RefAs<Equipment>()] {
                    Equipment* slot = self.get();
                    if (!slot) return;
                    const float now = TimeManager::time;
                    if (slot->CooldownOver(now - slot->time)) {
                      slot->ShootSkill();
                      // Set whether or not the shot succeeded, so a failed attempt also waits a
                      // full cooldown instead of retrying on the next frame. The next wait counts
                      // from this pass, not from the exact due time: with a 1 s cooldown, a shot
                      // at 1.02 makes the next one due at 2.02.
                      slot->time = now;
                    }
                  },
                  ActiveType::Equipment)};
}

// `GetCD` works in milliseconds while the game clock counts seconds, hence the division: 1200
// becomes 1.2.
float Equipment::CD() const {
  return CalculateCenter::GetCD(CalculateCenter::CurrentStatistics(), Props->CD_skill_base(),
                                Props->CD_skill_growth()) /
         1000.0f;
}

bool Equipment::CooldownOver(float elapsed) const {
  // The hero's reduction counts up to 50 %, so no cooldown is shorter than the one with that
  // reduction; before it has passed the statistics need not be read.
  HeroStatistics fullest;
  fullest.CDR = 50;
  const float shortest =
      CalculateCenter::GetCD(fullest, Props->CD_skill_base(), Props->CD_skill_growth()) / 1000.0f;
  // If the shortest possible cooldown is 0.6 s, an elapsed 0.4 s ends here. A shortest value of
  // zero or less says nothing about the wait, so the full comparison decides.
  if (shortest > 0 && elapsed < shortest) return false;
  return CD() <= elapsed;
}

engine::GameObject* Equipment::SkillObject() const {
  Skill* live = skill.get();
  return live ? live->gameObject() : nullptr;
}

Skill* Equipment::FireSkill() {
  Charactor* hero = character.get();
  if (!hero) return nullptr;
  auto* resources = MyResourceManager::Instance();
  if (!resources) {
    EasyLogger::LogError("技能创建失败，资源管理器不存在：" + SkillKey);
    return nullptr;
  }
  Skill* fired = resources->LoadSkillSync(SkillKey, Props);
  if (!fired) return nullptr;
  // The hook runs before `Send`, so a subclass can change the skill before it starts to act.
  BeforeSend(*fired);
  fired->Send(hero);
  return fired;
}

bool Equipment::ShootSkill() {
  Charactor* hero = character.get();
  if (!hero || hero->isDeadly) return false;
  Skill* fired = FireSkill();
  if (!fired) return false;
  skill = fired->RefAs<Skill>();
  // Without spacing the bullet count is not read here; a fired skill can use it itself, as the
  // death book does for its number of books.
  if (VolleySpacing() > 0) {
    const int32_t count = CalculateCenter::GetBulletCount(CalculateCenter::CurrentStatistics(),
                                                          Props->BulletCount_skill_base(),
                                                          Props->BulletCount_skill_growth());
    // The first shot has already been fired, so a count of 3 schedules 2 more. The count is taken
    // now, and a level gained during the volley doesn't lengthen it.
    StartVolley(count - 1);
  }
  return true;
}

void Equipment::StartVolley(int32_t shots) {
  if (shots <= 0) return;
  auto* am = ActiveManager::Instance();
  if (!am) return;
  // Handles of finished volleys are dropped before a new one is added, so the list doesn't grow
  // with each cycle. It is a list because a volley may still be running when the next cycle fires.
  DropEnded(volleyKeys_);
  volleyKeys_.emplace_back(am, am->JoinRepeating(
                                   [self = RefAs<Equipment>()] {
                                     if (Equipment* slot = self.get()) slot->ShootVolleyShot();
                                   },
                                   ActiveType::Equipment, VolleySpacing(), shots));
}

void Equipment::ShootVolleyShot() {
  Charactor* hero = character.get();
  // A volley still pending after the slot was removed, or after the hero fell, fires nothing.
  if (!isEquiped || !hero || hero->isDeadly) return;
  FireSkill();
}

int32_t Equipment::LevelUp() {
  Level += 1;
  UpdateGrowthProps(Level);
  return Level;
}

// At level 0 the level stays put, but its growth is written again.
int32_t Equipment::LevelDown() {
  if (Level > 0) Level -= 1;
  UpdateGrowthProps(Level);
  return Level;
}

void Equipment::RemoveScheduled() {
  funcstr.Remove();
  // Handles are removed from the scheduler before the list lets go of them.
  for (ActiveHandle& volley : volleyKeys_) volley.Remove();
  volleyKeys_.clear();
}

void Equipment::Remove() {
  RemoveScheduled();
  character.Reset();
  isEquiped = false;
}

void Equipment::OnDestroy() {
  // The scheduler entries call into this slot; they must not outlive it.
  RemoveScheduled();
  // This one-shot entry is separate from the cycle and the volleys, so `RemoveScheduled` doesn't
  // cover it.
  ShootingSkillKey.Remove();
}

}  // namespace dispeller
