#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "weapons/skill_upgrade_type.h"

namespace dispeller {

/// One value of one weapon: the base from the table and the summed growth of the levels reached.
struct SkillGrowthInfo {
  SkillUpgradeType type = SkillUpgradeType::none;
  int32_t baseData = 0;
  int32_t growthData = 0;
};

/// One increment of the level config string, kept as text until growth is summed.
struct SkillLevelConfigItem {
  /// Not filled; the level is the key of the enclosing map.
  int32_t level = 0;
  SkillUpgradeType type = SkillUpgradeType::none;
  /// The text after the last "=" of the item, trimmed.
  std::string sourceData;
};

/// Level number (2 and up) → the increments gained on reaching it.
using SkillLevelConfig = std::map<int32_t, std::map<SkillUpgradeType, SkillLevelConfigItem>>;

/// The value record of one weapon slot: the row's texts and, per value, base and growth.
/// Created with its slot and shared (`std::shared_ptr`) with every skill the slot fires, so a
/// level change is seen by skills in flight when they read it again.
class SkillProp {
 public:
  std::string Key;
  std::string Name;
  std::string Name_cn;
  std::string LevelConfigStr;
  /// Column "MaxLevel"; stored only.
  int32_t MaxLevel = 0;
  /// One entry per value, inserted (both numbers 0) on first access.
  std::map<SkillUpgradeType, SkillGrowthInfo> SkillGrowthInfos;

  /// The entry of `type`, inserted with zeros on first access.
  SkillGrowthInfo& Info(SkillUpgradeType type);
  /// Read/write access to base and growth of `type` (inserting the entry on first access).
  int32_t& Base(SkillUpgradeType type) { return Info(type).baseData; }
  int32_t& Growth(SkillUpgradeType type) { return Info(type).growthData; }

  // The sixteen named properties: read `p.Damage_skill_base()`, write `p.Damage_skill_base() = 5`.
  int32_t& Damage_skill_base() { return Base(SkillUpgradeType::Damage); }
  int32_t& Damage_skill_growth() { return Growth(SkillUpgradeType::Damage); }
  int32_t& AttackSpeed_skill_base() { return Base(SkillUpgradeType::AttackSpeed); }
  int32_t& AttackSpeed_skill_growth() { return Growth(SkillUpgradeType::AttackSpeed); }
  int32_t& CD_skill_base() { return Base(SkillUpgradeType::CD); }
  int32_t& CD_skill_growth() { return Growth(SkillUpgradeType::CD); }
  int32_t& Range_skill_base() { return Base(SkillUpgradeType::Range); }
  int32_t& Range_skill_growth() { return Growth(SkillUpgradeType::Range); }
  int32_t& ShootSpeed_skill_base() { return Base(SkillUpgradeType::ShootSpeed); }
  int32_t& ShootSpeed_skill_growth() { return Growth(SkillUpgradeType::ShootSpeed); }
  int32_t& Duration_skill_base() { return Base(SkillUpgradeType::Duration); }
  int32_t& Duration_skill_growth() { return Growth(SkillUpgradeType::Duration); }
  int32_t& BulletCount_skill_base() { return Base(SkillUpgradeType::BulletCount); }
  int32_t& BulletCount_skill_growth() { return Growth(SkillUpgradeType::BulletCount); }
  int32_t& PenetrateCount_skill_base() { return Base(SkillUpgradeType::PenetrateCount); }
  int32_t& PenetrateCount_skill_growth() { return Growth(SkillUpgradeType::PenetrateCount); }
};

/// The token a level config item starts with ("dam" → `Damage`, ... "pnc" → `PenetrateCount`),
/// tested case-sensitively by prefix in table order ("damage" counts as "dam", "cdr" as "cd");
/// `none` when it starts with none of them.
SkillUpgradeType SkillUpgradeTypeFromToken(std::string_view item);

/// The result of parsing a level config string.
struct ParsedLevelConfig {
  SkillLevelConfig config;
  /// Number of "/" blocks plus one: level 1 is the base, block i is gained at level i + 2.
  int32_t maxLevel = 1;
  /// Data errors found (a token repeated in one block keeps its first increment); empty when
  /// the string is sound.
  std::vector<std::string> errors;
};

/// Parses a level config string such as "dam=5&cd=100/rag=10": blocks split at "/", items at
/// "&" (empty parts kept), items trimmed, the increment is the trimmed text after the last "="
/// (the whole item without one); items with no known token are ignored.
ParsedLevelConfig ParseSkillLevelConfig(std::string_view levelConfigStr);

/// The growth of every value at `level`: base from `props` (not rewritten), growth the sum of
/// the increments of levels 2..min(`level`, `maxLevel`). An increment that is not a signed
/// 32-bit integer is skipped and described in `errors` when given.
std::map<SkillUpgradeType, SkillGrowthInfo> ComputeSkillGrowth(
    SkillProp& props, const SkillLevelConfig& config, int32_t maxLevel, int32_t level,
    std::vector<std::string>* errors = nullptr);

}  // namespace dispeller
