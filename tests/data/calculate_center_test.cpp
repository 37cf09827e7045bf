/*
 * Checks the level curve, the combat formulas, the angle conversions and the chance draw of
 * CalculateCenter against fixed numbers. The curve tests pass text through an in-memory
 * GameConfigManager into Init and then read the cumulative thresholds. Most formula tests hand
 * their statistics straight to static overloads, while one installs a source that the instance
 * calls read. That source and the random generator are shared by the whole process, so a test that
 * uses them clears the source or seeds the generator itself.
 */
#include "data/calculate_center.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "data/game_config_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace dispeller {
namespace {

// Builds a manager whose loader knows a single table, with one header line and one row. The lambda
// captures the text by value because the manager keeps the loader after this function has
// returned.
GameConfigManager ConfigsWithCurve(std::string configStr) {
  std::string text = "Key,ConfigStr\nLevelUpExp," + configStr;
  return GameConfigManager([text](const std::string& path) -> std::optional<std::string> {
    if (path == "Data/configs") return text;
    return std::nullopt;
  });
}

CalculateCenter CenterWithCurve(std::string configStr) {
  // The manager is destroyed on return, while the callers go on to read the curve, so Init must
  // have taken the numbers out of it by then.
  GameConfigManager configs = ConfigsWithCurve(std::move(configStr));
  CalculateCenter center;
  center.Init(configs);
  return center;
}

TEST(CalculateCenterCurve, SumsTheIncrementsAndKeepsTheLastThreshold) {
  // Blanks around a part are ignored and each part is added to the sum so far: 0, 0 + 5 = 5, 5 +
  // 10 = 15, 15 + 15 = 30.
  CalculateCenter center = CenterWithCurve(" 5 | 10|15 ");
  EXPECT_EQ(center.LevelUpConfig, (std::vector<int32_t>{0, 5, 15, 30}));
  EXPECT_EQ(center.GetLevelUpExp(0), 0);
  EXPECT_EQ(center.GetLevelUpExp(2), 15);
  EXPECT_EQ(center.GetLevelUpExp(3), 30);
  // The curve ends at index 3, so any higher level answers with the last threshold, and a negative
  // level answers 0 instead of indexing before the start.
  EXPECT_EQ(center.GetLevelUpExp(4), 30);
  EXPECT_EQ(center.GetLevelUpExp(1000), 30);
  EXPECT_EQ(center.GetLevelUpExp(-1), 0);
}

TEST(CalculateCenterCurve, UnreadablePartsAreLoggedAndSkipped) {
  engine::LogCapture log;
  // The bars make four parts. Both "x" and the empty part after the last bar log an error and add
  // no threshold, so 10 is added directly to 5.
  CalculateCenter center = CenterWithCurve("5|x|10|");
  EXPECT_EQ(center.LevelUpConfig, (std::vector<int32_t>{0, 5, 15}));
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(CalculateCenterCurve, MissingRowLeavesTheCurveAtZero) {
  // The table itself loads and parses; it merely has no LevelUpExp row. This separates a missing
  // row from a missing file.
  GameConfigManager configs(
      [](const std::string&) -> std::optional<std::string> { return "Key,ConfigStr\nOther,1"; });
  engine::LogCapture log;
  CalculateCenter center;
  center.Init(configs);
  EXPECT_EQ(center.LevelUpConfig, std::vector<int32_t>{0});
  EXPECT_EQ(center.GetLevelUpExp(5), 0);
  EXPECT_TRUE(log.Contains("LevelUpExp"));
}

// Extra damage, cooldown reduction, range and duration are percentages, while copy is a plain
// count. The zero defaults let a test set just the figures its formula reads.
HeroStatistics Stats(float extraDamage, float cdr = 0, float extraRange = 0,
                     float extraDuration = 0, int32_t copy = 0) {
  return HeroStatistics{extraDamage, cdr, extraRange, extraDuration, copy};
}

// The damage is (base + growth) * (1 + extraDamage / 100), rounded to a whole number, with exact
// halves going to the even neighbour.
TEST(CalculateCenterFormulas, DamageRoundsHalvesToEven) {
  struct Case {
    float extraDamage;
    int32_t base, growth, expected;
  };
  // The halves come in both directions: 4.5 and 16.5 would fail under rounding half up, while 7.5
  // and 19.5 would fail under truncation. An extra damage of -100 brings the factor to 0.
  for (const Case& c :
       {Case{50, 3, 0, 4},                                             // 4.5 -> 4
        Case{50, 5, 0, 8},                                             // 7.5 -> 8
        Case{10, 10, 5, 16},                                           // 16.5 -> 16
        Case{30, 10, 5, 20},                                           // 19.5 -> 20
        Case{0, 10, 5, 15}, Case{-100, 10, 5, 0}, Case{10, 3, 0, 3}})  // 3.3000002 -> 3
    EXPECT_EQ(CalculateCenter::GetSingleDamage(Stats(c.extraDamage), c.base, c.growth), c.expected)
        << c.extraDamage << "% of " << c.base << " + " << c.growth;
}

TEST(CalculateCenterFormulas, DamageSaturatesInsteadOfOverflowing) {
  // The sum of base and growth already leaves the 32-bit range here, so it has to be formed in a
  // wider type and clamped to the nearest limit at the end.
  EXPECT_EQ(CalculateCenter::GetSingleDamage(Stats(0), INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(CalculateCenter::GetSingleDamage(Stats(0), INT32_MIN, -5), INT32_MIN);
}

TEST(CalculateCenterFormulas, CooldownCountsAtMostHalfAndSubtractsTheGrowth) {
  EXPECT_FLOAT_EQ(CalculateCenter::GetCD(Stats(0, 0), 2000, 400), 1600.0f);
  // Growth comes off first, then the percentage: (2000 - 400) * (1 - 0.20) = 1280. A reduction of
  // 70 is capped at 50, which gives 800 and not 480.
  EXPECT_FLOAT_EQ(CalculateCenter::GetCD(Stats(0, 20), 2000, 400), 1280.0f);
  EXPECT_FLOAT_EQ(CalculateCenter::GetCD(Stats(0, 70), 2000, 400), 800.0f);
  EXPECT_FLOAT_EQ(CalculateCenter::GetCD(Stats(0, 80), 1000, 0), 500.0f);
}

TEST(CalculateCenterFormulas, RangeAndScale) {
  // Hero bonus and growth are both percentages and are added before they are applied: 100 * (1 +
  // 0.30 + 0.20) = 150, where compounding them would give 156. GetRangeScale is the same factor
  // without the base.
  EXPECT_FLOAT_EQ(CalculateCenter::GetRange(Stats(0, 0, 30), 100, 20), 150.0f);
  EXPECT_FLOAT_EQ(CalculateCenter::GetRangeScale(Stats(0, 0, 30), 20), 1.5f);
  // Garlic: base 60, growth 20, hero 10 % -> reach 78, ring scale 1.3.
  EXPECT_FLOAT_EQ(CalculateCenter::GetRange(Stats(0, 0, 10), 60, 20), 78.0f);
  EXPECT_FLOAT_EQ(CalculateCenter::GetRangeScale(Stats(0, 0, 10), 20), 1.3f);
  // Cancelling extra range and growth give exactly 1, with no rounding residue.
  EXPECT_EQ(CalculateCenter::GetRangeScale(Stats(0, 0, 15), -15), 1.0f);
  EXPECT_EQ(CalculateCenter::GetRangeScale(Stats(0, 0, 0), 0), 1.0f);
}

TEST(CalculateCenterFormulas, DurationAndBulletCount) {
  // Unlike in the range formula, growth is here an amount in the unit of the base, added before
  // the percentage: (3000 + 500) * 1.2 = 4200.
  EXPECT_FLOAT_EQ(CalculateCenter::GetSkillDuration(Stats(0, 0, 0, 20), 3000, 500), 4200.0f);
  // The count is a plain sum of base, growth and the hero's copies: 1 + 3 + 2 = 6.
  EXPECT_EQ(CalculateCenter::GetBulletCount(Stats(0, 0, 0, 0, 2), 1, 3), 6);
}

TEST(CalculateCenterFormulas, InstanceOperationsReadTheInstalledStatistics) {
  CalculateCenter center;
  CalculateCenter::SetStatisticsSource([] { return HeroStatistics{50, 80, 30, 20, 1}; });
  EXPECT_EQ(center.GetSingleDamage(3, 0), 4);
  EXPECT_FLOAT_EQ(center.GetCD(1000, 0), 500.0f);
  EXPECT_FLOAT_EQ(center.GetRange(100, 20), 150.0f);
  EXPECT_FLOAT_EQ(center.GetRangeScale(20), 1.5f);
  EXPECT_FLOAT_EQ(center.GetSkillDuration(3000, 500), 4200.0f);
  EXPECT_EQ(center.GetBulletCount(1, 0), 2);
  // An empty function removes the source, after which the instance calls work with no bonus: 3
  // stays 3 where it was 4. It also keeps these statistics from leaking into later tests.
  CalculateCenter::SetStatisticsSource({});
  EXPECT_EQ(center.GetSingleDamage(3, 0), 3);
}

TEST(CalculateCenterAngles, AngleOfAVector) {
  struct Case {
    engine::Vector2 v;
    float expected;
  };
  // Angles left of the vertical run from 90 to 270, and those to the right lie between -90 and 90,
  // so (1, -1) gives -45 and not 315. An x as small as 0.0005 counts as vertical: the true angle
  // is about 0.01 degrees off 90, far outside the tolerance. The zero vector is treated as
  // pointing down.
  for (const Case& c : {Case{{0, -1}, 270}, Case{{1, -1}, -45}, Case{{-1, 0}, 180},
                        Case{{0, 1}, 90}, Case{{0, 0}, 270}, Case{{0.0005f, 3}, 90},
                        Case{{1, 0}, 0}, Case{{-1, -1}, 225}, Case{{-1, 1}, 135}})
    EXPECT_NEAR(CalculateCenter::ToAnglesFromV2(c.v), c.expected, 1e-4f)
        << "(" << c.v.x << ", " << c.v.y << ")";
}

TEST(CalculateCenterAngles, VectorOfAnAngleInSinglePrecision) {
  engine::Vector2 up = CalculateCenter::ToV2FromAngle(90);
  // Repeats the conversion in float, since the next check demands bit equality; a double step in
  // between could change the last digits.
  const float r = 90.0f / 360.0f * 6.2831855f;
  EXPECT_EQ(up.x, std::cos(r));
  EXPECT_NE(up.x, 0.0f);  // a tiny x, not exactly 0
  EXPECT_LT(std::fabs(up.x), 1e-6f);
  EXPECT_EQ(up.y, 1.0f);
  engine::Vector2 left = CalculateCenter::ToV2FromAngle(180);
  EXPECT_EQ(left.x, -1.0f);
  EXPECT_NE(left.y, 0.0f);
  // The radius comes first and the angle second, so angle 0 puts the point at distance 70 on the
  // positive x axis.
  engine::Vector2 p = CalculateCenter::ToPositionFromAngle(70, 0);
  EXPECT_EQ(p, engine::Vector2(70, 0));
}

TEST(CalculateCenterProbability, BoundsNeedNoDrawAndLuckMapsLinearly) {
  engine::Random::InitState(7);
  // Takes the first draw of the seed, then seeds again to return to the same state. If one of the
  // bounds checks consumed a draw, the last check would compare against the second value instead
  // of an equal one.
  const float next = engine::Random::Value();
  engine::Random::InitState(7);
  EXPECT_FALSE(CalculateCenter::ProbabilityRandomResult(0));
  EXPECT_FALSE(CalculateCenter::ProbabilityRandomResult(-1));
  EXPECT_TRUE(CalculateCenter::ProbabilityRandomResult(1));
  EXPECT_TRUE(CalculateCenter::ProbabilityRandomResult(2));
  // None of the above drew: the next draw is still the first one of the seed.
  EXPECT_EQ(CalculateCenter::ProbabilityRandomResult(next), false);  // p > u is strict

  // Luck from 0 to 100 maps onto 0.5 to 1, so 50 gives 0.5 + 50 / 200 = 0.75.
  EXPECT_FLOAT_EQ(CalculateCenter::LuckToProbability(0), 0.5f);
  EXPECT_FLOAT_EQ(CalculateCenter::LuckToProbability(100), 1.0f);
  EXPECT_FLOAT_EQ(CalculateCenter::LuckToProbability(50), 0.75f);
}

TEST(CalculateCenterProbability, SucceedsAboutAsOftenAsAsked) {
  engine::Random::InitState(11);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += CalculateCenter::ProbabilityRandomResult(0.02f);
  // About 200 hits are expected with a standard deviation of 14, so the limits lie more than four
  // deviations away. The fixed seed makes the result repeatable.
  EXPECT_GT(hits, 140);
  EXPECT_LT(hits, 260);
}

}  // namespace
}  // namespace dispeller
