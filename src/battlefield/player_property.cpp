/*
 * Computes the hero's statistics and level progress on demand from two process-wide reader
 * functions, the run's level and its cumulative experience. Statistics read the installed
 * functions through Enchance and Bonus, while the experience getters subtract cumulative
 * thresholds in 64 bits and narrow only the result.
 */
#include "battlefield/player_property.h"

#include <algorithm>
#include <cmath>

#include "data/calculate_center.h"
#include "profile/statistics.h"

namespace dispeller {
namespace {
// The function-local static is built on first call, so a source can be installed during static
// initialisation too.
PlayerProperty::EnchanceSource& EnchanceReader() {
  static PlayerProperty::EnchanceSource source;
  return source;
}
PlayerProperty::BonusSource& BonusReader() {
  static PlayerProperty::BonusSource source;
  return source;
}

// NaN would pass the clamp and make the cast undefined, so non-finite input gives 0. Halves round
// away from zero: 2.5 gives 3. Clamping in double matters because float cannot hold 2147483647
// exactly.
int32_t WholeNumber(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(
      std::clamp(std::round(static_cast<double>(value)), -2147483648.0, 2147483647.0));
}

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int64_t Threshold(int32_t level) { return CalculateCenter::Instance().GetLevelUpExp(level); }
}  // namespace

void PlayerProperty::SetEnchanceSource(EnchanceSource source) {
  EnchanceReader() = std::move(source);
}
void PlayerProperty::SetBonusSource(BonusSource source) { BonusReader() = std::move(source); }
bool PlayerProperty::SourcesInstalled() { return EnchanceReader() && BonusReader(); }

float PlayerProperty::Enchance(EnchanceType type) const {
  return EnchanceReader() ? EnchanceReader()(type) : 0.0f;
}
float PlayerProperty::Bonus(const std::string& statName) const {
  return BonusReader() ? BonusReader()(statName) : 0.0f;
}
float PlayerProperty::Scaled(EnchanceType type) const {
  return Enchance(type) * static_cast<float>(Level);
}

// With the default fields, level 3 gives 1 + 0.1 × 2 = 1.2 before the enhancement and item parts.
float PlayerProperty::HA() const {
  return BaseHA + HA_growth * static_cast<float>(Level - 1) + HA_enchance() + HA_bonus();
}

int32_t PlayerProperty::Copy_enchance() const { return WholeNumber(Enchance(EnchanceType::Copy)); }
int32_t PlayerProperty::Rebirth_enchance() const {
  return WholeNumber(Enchance(EnchanceType::Rebirth));
}
int32_t PlayerProperty::Copy_bonus() const { return WholeNumber(Bonus("Copy")); }

int32_t PlayerProperty::LevelUpExp() const { return Clamp32(Threshold(Level)); }
int32_t PlayerProperty::LevelUpExpLeft() const { return Clamp32(Threshold(Level) - Experence); }
// If levels 1 and 2 end at 100 and 250, 180 experience at level 2 gives 80 here, with 70 left of a
// span of 150.
int32_t PlayerProperty::CurLevelExp() const { return Clamp32(Experence - Threshold(Level - 1)); }
int32_t PlayerProperty::CurLevelExpAll() const {
  return Clamp32(Threshold(Level) - Threshold(Level - 1));
}

int32_t PlayerProperty::GamingGold() const { return Statistics::Instance().Gold; }

void PlayerProperty::OnGameEnd() {
  Shield = 0;
  Level = 1;
  Experence = 0;
}

}  // namespace dispeller
