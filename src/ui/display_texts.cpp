/*
 * Builds string-table keys for weapons, bonuses and statistics and fills in the numbers that some
 * of the texts take. Those numbers go through one formatter first, so a text receives a finished
 * string and not a raw float. The shield's description draws its two figures from the skill table.
 */
#include "ui/display_texts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "platform/engine/strings.h"

namespace dispeller {
namespace {

float SkillCell(const std::string& key, const char* column) {
  // A cell that does not parse as a decimal counts as 0, so the text still gets a number.
  const std::string cell = GameConfigManager::Instance().GetConfigValue("skill", key, column);
  return TableText::ParseDecimal(cell).value_or(0.0f);
}

}  // namespace

std::string DisplayTexts::Number(float value) {
  if (!std::isfinite(value)) return "0";
  const double v = value;
  // Values within 0.0001 of a whole number print as integers, so 2.99999 reads "3".
  if (std::fabs(v - std::round(v)) < 1e-4) return std::to_string(std::llround(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  // The loop stops at the point, which keeps the zero of 10.001: "10.00" becomes "10.", then "10".
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string DisplayTexts::WeaponName(EquipmentType type) {
  return engine::Strings::Get("weapon." + WeaponKeyOf(type));
}

std::string DisplayTexts::WeaponDescription(EquipmentType type) {
  const std::string key = WeaponKeyOf(type);
  if (type != EquipmentType::Shield) return engine::Strings::Get("weapon." + key + ".desc");
  // The table keeps the shield's absorbed points in "Damage" and its time in ms in "Duration".
  return engine::Strings::Format(
      "weapon." + key + ".desc",
      {Number(SkillCell(key, "Damage")), Number(SkillCell(key, "Duration") / 1000.0f)});
}

std::string DisplayTexts::BonusName(BonusType type) {
  return engine::Strings::Get("bonus." + BonusTypeName(type));
}

std::string DisplayTexts::StatName(const std::string& stat) {
  return engine::Strings::Get("stat." + stat);
}

std::string DisplayTexts::StatValue(const std::string& stat, float value) {
  return engine::Strings::Format("stat." + stat + ".value", {Number(value)});
}

std::string DisplayTexts::StatEffect(const std::string& stat, float step) {
  return engine::Strings::Format("stat." + stat + ".effect", {Number(step)});
}

}  // namespace dispeller
