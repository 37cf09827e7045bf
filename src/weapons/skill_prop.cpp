/*
 * Turns a weapon's level config text into growth numbers in two steps. ParseSkillLevelConfig cuts
 * the text into increments per level, still as text, and ComputeSkillGrowth converts and sums them
 * up to the wanted level. Both describe bad data in error strings and carry on with the rest. The
 * growth comes back as a separate map, so storing it in the SkillProp is left to the caller.
 */
#include "weapons/skill_prop.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "data/table_text.h"

namespace dispeller {
namespace {

// Tested in this order; the first prefix that matches decides.
constexpr std::array<std::pair<std::string_view, SkillUpgradeType>, 8> kTokens = {{
    {"dam", SkillUpgradeType::Damage},
    {"asp", SkillUpgradeType::AttackSpeed},
    {"cd", SkillUpgradeType::CD},
    {"rag", SkillUpgradeType::Range},
    {"ssp", SkillUpgradeType::ShootSpeed},
    {"dur", SkillUpgradeType::Duration},
    {"blc", SkillUpgradeType::BulletCount},
    {"pnc", SkillUpgradeType::PenetrateCount},
}};

}  // namespace

std::string_view SkillUpgradeTypeName(SkillUpgradeType type) {
  switch (type) {
    case SkillUpgradeType::Damage:
      return "Damage";
    case SkillUpgradeType::AttackSpeed:
      return "AttackSpeed";
    case SkillUpgradeType::CD:
      return "CD";
    case SkillUpgradeType::Range:
      return "Range";
    case SkillUpgradeType::ShootSpeed:
      return "ShootSpeed";
    case SkillUpgradeType::Duration:
      return "Duration";
    case SkillUpgradeType::BulletCount:
      return "BulletCount";
    case SkillUpgradeType::PenetrateCount:
      return "PenetrateCount";
    default:
      return "none";
  }
}

SkillGrowthInfo& SkillProp::Info(SkillUpgradeType type) {
  auto [it, inserted] = SkillGrowthInfos.try_emplace(type);
  // A new entry starts with type none, so the key is copied in; an existing entry keeps its
  // numbers. References to map entries stay valid when other entries are inserted later.
  if (inserted) it->second.type = type;
  return it->second;
}

SkillUpgradeType SkillUpgradeTypeFromToken(std::string_view item) {
  for (const auto& [token, type] : kTokens)
    if (TableText::StartsWith(item, token)) return type;
  return SkillUpgradeType::none;
}

ParsedLevelConfig ParseSkillLevelConfig(std::string_view levelConfigStr) {
  ParsedLevelConfig parsed;
  std::vector<std::string_view> blocks = TableText::Split(levelConfigStr, '/');
  for (size_t i = 0; i < blocks.size(); ++i) {
    // Level 1 has no block, so "dam=5/rag=10" gives damage at level 2, range at level 3 and a
    // maxLevel of 3.
    const int32_t level = static_cast<int32_t>(i) + 2;
    auto& increments = parsed.config[level];
    for (std::string_view raw : TableText::Split(blocks[i], '&')) {
      std::string_view item = TableText::Trim(raw);
      SkillUpgradeType type = SkillUpgradeTypeFromToken(item);
      if (type == SkillUpgradeType::none) continue;
      // Without "=" the whole item becomes the increment: a bare "dam" is stored as text and only
      // fails later, as a number, in ComputeSkillGrowth.
      const size_t equals = item.rfind('=');
      std::string_view increment =
          equals == std::string_view::npos ? item : TableText::Trim(item.substr(equals + 1));
      SkillLevelConfigItem entry;
      entry.type = type;
      entry.sourceData = std::string(increment);
      // emplace never overwrites, so "dam=5&damage=7" keeps 5 and reports the second item. The
      // message uses `item` because `entry` may be moved from even when nothing is inserted.
      if (!increments.emplace(type, std::move(entry)).second)
        parsed.errors.push_back("level " + std::to_string(level) + " repeats " +
                                std::string(SkillUpgradeTypeName(type)) + " in \"" +
                                std::string(item) + "\"; the first increment counts");
    }
  }
  parsed.maxLevel = static_cast<int32_t>(blocks.size()) + 1;
  return parsed;
}

std::map<SkillUpgradeType, SkillGrowthInfo> ComputeSkillGrowth(SkillProp& props,
                                                               const SkillLevelConfig& config,
                                                               int32_t maxLevel, int32_t level,
                                                               std::vector<std::string>* errors) {
  std::map<SkillUpgradeType, SkillGrowthInfo> growth;
  // Every value gets an entry, even without increments. Base() inserts missing entries into
  // `props`, which is why it is not const.
  for (SkillUpgradeType type : kSkillUpgradeTypes)
    growth[type] = SkillGrowthInfo{type, props.Base(type), 0};
  std::map<SkillUpgradeType, int64_t> sums;
  // Both limits apply: level 5 with maxLevel 3 sums levels 2 and 3, and level 1 sums nothing.
  for (int32_t k = 2; k <= level && k <= maxLevel; ++k) {
    auto block = config.find(k);
    if (block == config.end()) continue;
    for (const auto& [type, item] : block->second) {
      std::optional<int32_t> value = TableText::ParseInt32(item.sourceData);
      if (!value) {
        if (errors)
          errors->push_back("level " + std::to_string(k) + ": the increment \"" + item.sourceData +
                            "\" of " + std::string(SkillUpgradeTypeName(type)) +
                            " is not a whole number; it counts as 0");
        continue;
      }
      sums[type] += *value;
    }
  }
  // Summed wide and saturated: absurd table values must not overflow into a wrong sign.
  for (auto& [type, sum] : sums) {
    // Two increments of 2000000000 sum to 4000000000 and are stored as 2147483647.
    auto it = growth.find(type);
    if (it != growth.end())
      it->second.growthData = static_cast<int32_t>(std::clamp<int64_t>(
          sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  return growth;
}

}  // namespace dispeller
