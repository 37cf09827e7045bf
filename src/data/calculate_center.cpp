/*
 * Turns table values and the hero's statistics into damage, cooldown, range, duration and
 * projectile counts, and holds the experience curve. The member formulas fetch the statistics
 * afresh on each call and hand them to the static overloads, which do the arithmetic. The curve
 * belongs to the lazily created instance, while the statistics source is a separate process-wide
 * static, so dropping the instance leaves the source installed.
 */
#include "data/calculate_center.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/easy_logger.h"
#include "platform/engine/random.h"

namespace dispeller {
namespace {
CalculateCenter::StatisticsSource& Source() {
  // Built on first call, so a source can be installed during static initialisation whatever order
  // the files start in.
  static CalculateCenter::StatisticsSource source;
  return source;
}

// Rounds to the nearest integer, halves to the even neighbour, clamped to the 32-bit range.
int32_t RoundHalfEven(float x) {
  // NaN compares false with everything, so it would slip past both range tests into a cast that is
  // undefined for it.
  if (std::isnan(x)) return 0;
  float r = std::nearbyint(x);  // the default rounding mode is round-half-to-even
  // As a float this limit is 2147483648, the first value that does not fit; the next lower float,
  // 2147483520, still casts.
  if (r >= 2147483647.0f) return INT32_MAX;
  if (r <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(r);
}

// Callers add in 64 bits and narrow here, so 2147483647 + 1 stays at INT32_MAX instead of
// overflowing.
int32_t SaturatingSum(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

namespace {
std::unique_ptr<CalculateCenter>& InstanceSlot() {
  static std::unique_ptr<CalculateCenter> instance;
  return instance;
}
}  // namespace

CalculateCenter& CalculateCenter::Instance() {
  if (!InstanceSlot()) {
    // The slot is filled before `Init` runs, so a nested `Instance()` call would get this same
    // object.
    InstanceSlot() = std::make_unique<CalculateCenter>();
    InstanceSlot()->Init();
  }
  return *InstanceSlot();
}

void CalculateCenter::DropInstance() { InstanceSlot().reset(); }

void CalculateCenter::SetStatisticsSource(StatisticsSource source) { Source() = std::move(source); }
bool CalculateCenter::HasStatisticsSource() { return static_cast<bool>(Source()); }

HeroStatistics CalculateCenter::CurrentStatistics() {
  // Calling an empty `std::function` throws, hence the test.
  return Source() ? Source()() : HeroStatistics{};
}

void CalculateCenter::Init() { Init(GameConfigManager::Instance()); }

void CalculateCenter::Init(GameConfigManager& configs) {
  // Starting over makes a repeated `Init` replace the curve rather than extend it, and entry 0
  // keeps the list non-empty for `GetLevelUpExp`.
  LevelUpConfig = {0};
  std::string configStr = configs.GetConfigValue("configs", "LevelUpExp", "ConfigStr");
  int64_t sum = 0;
  for (std::string_view part : TableText::Split(configStr, '|')) {
    std::optional<int32_t> increment = TableText::ParseInt32(part);
    if (!increment) {
      EasyLogger::LogError("经验配置错误：无法解析为整数：" + std::string(part));
      // A skipped part takes up no level: "5|x|10" gives {0, 5, 15}.
      continue;
    }
    sum += *increment;
    // Tested while still 64-bit, before the cast below. Reading stops here, so higher levels share
    // the last accepted threshold.
    if (sum > INT32_MAX || sum < 0) {
      EasyLogger::LogError("经验配置错误：累计经验超出范围：" + std::string(part));
      break;
    }
    LevelUpConfig.push_back(static_cast<int32_t>(sum));
  }
}

int32_t CalculateCenter::GetLevelUpExp(int32_t level) const {
  auto last = static_cast<int32_t>(LevelUpConfig.size()) - 1;
  // With {0, 5, 15}, level −1 gives 0 and level 9 gives 15.
  return LevelUpConfig[static_cast<size_t>(std::clamp(level, 0, last))];
}

int32_t CalculateCenter::GetSingleDamage(int32_t Damage_skill_base,
                                         int32_t Damage_skill_growth) const {
  return GetSingleDamage(CurrentStatistics(), Damage_skill_base, Damage_skill_growth);
}
float CalculateCenter::GetCD(int32_t CD_skill_base, int32_t CD_skill_growth) const {
  return GetCD(CurrentStatistics(), CD_skill_base, CD_skill_growth);
}
float CalculateCenter::GetRange(int32_t Range_skill_base, int32_t Range_skill_growth) const {
  return GetRange(CurrentStatistics(), Range_skill_base, Range_skill_growth);
}
float CalculateCenter::GetRangeScale(int32_t Range_skill_growth) const {
  return GetRangeScale(CurrentStatistics(), Range_skill_growth);
}
float CalculateCenter::GetSkillDuration(int32_t Duration_skill_base,
                                        int32_t Duration_skill_growth) const {
  return GetSkillDuration(CurrentStatistics(), Duration_skill_base, Duration_skill_growth);
}
int32_t CalculateCenter::GetBulletCount(int32_t BulletCount_skill_base,
                                        int32_t BulletCount_skill_growth) const {
  return GetBulletCount(CurrentStatistics(), BulletCount_skill_base, BulletCount_skill_growth);
}

int32_t CalculateCenter::GetSingleDamage(const HeroStatistics& stats, int32_t base,
                                         int32_t growth) {
  // Growth joins the base before the percentage applies: base 10, growth 0 and ExtraDamage 25 give
  // 12.5, which rounds to 12.
  float factor = stats.ExtraDamage * 0.01f + 1.0f;
  float x = factor * static_cast<float>(SaturatingSum(int64_t{base} + growth));
  return RoundHalfEven(x);
}

float CalculateCenter::GetCD(const HeroStatistics& stats, int32_t base, int32_t growth) {
  // CDR 80 counts as 50, so base 1000 with growth 200 gives 0.5 * 800 = 400. Only the upper end is
  // capped; a negative CDR lengthens the cooldown.
  float factor = 1.0f - std::min(stats.CDR, 50.0f) * 0.01f;
  return factor * static_cast<float>(SaturatingSum(int64_t{base} - growth));
}

float CalculateCenter::GetRange(const HeroStatistics& stats, int32_t base, int32_t growth) {
  // Growth is a percentage here, added to ExtraRange and not to the base: base 200, growth 15 and
  // ExtraRange 10 give 250.
  float factor = (stats.ExtraRange + static_cast<float>(growth)) * 0.01f + 1.0f;
  return factor * static_cast<float>(base);
}

float CalculateCenter::GetRangeScale(const HeroStatistics& stats, int32_t growth) {
  float extra = stats.ExtraRange + static_cast<float>(growth);
  if (extra == 0.0f) return 1.0f;
  return extra * 0.01f + 1.0f;
}

float CalculateCenter::GetSkillDuration(const HeroStatistics& stats, int32_t base,
                                        int32_t growth) {
  float factor = stats.ExtraDuration * 0.01f + 1.0f;
  return factor * static_cast<float>(SaturatingSum(int64_t{base} + growth));
}

int32_t CalculateCenter::GetBulletCount(const HeroStatistics& stats, int32_t base,
                                        int32_t growth) {
  // Widening the first operand makes the whole chain 64-bit.
  return SaturatingSum(int64_t{base} + growth + stats.Copy);
}

float CalculateCenter::ToAnglesFromV2(engine::Vector2 v) {
  // Avoids dividing by an x near zero. The zero vector also lands here and reads as 270.
  if (std::fabs(v.x) < 0.001f) return v.y > 0 ? 90.0f : 270.0f;
  double a = std::atan(static_cast<double>(v.y) / static_cast<double>(v.x)) * 180.0 /
             std::numbers::pi;
  // The arctangent only spans −90 to 90, so the left half-plane needs half a turn more: (−1, 1)
  // goes from −45 to 135, while (1, −1) stays at −45.
  return static_cast<float>(v.x < 0 ? a + 180.0 : a);
}

engine::Vector2 CalculateCenter::ToV2FromAngle(float angle) {
  float r = angle / 360.0f * 6.2831855f;
  return {std::cos(r), std::sin(r)};
}

engine::Vector2 CalculateCenter::ToPositionFromAngle(float radius, float angle) {
  return ToV2FromAngle(angle) * radius;
}

bool CalculateCenter::ProbabilityRandomResult(float probability) {
  // Settling both ends first means 0 cannot succeed and 1 cannot fail, whatever the generator
  // returns at its limits.
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  return probability > engine::Random::Value();
}

// Luck above 100 exceeds 1, which `ProbabilityRandomResult` takes as certain.
float CalculateCenter::LuckToProbability(float luck) { return luck * 0.005f + 0.5f; }

}  // namespace dispeller
