/*
 * Checks how a skill's level text becomes growth per value. The text goes through
 * ParseSkillLevelConfig, which yields increments keyed by level and a maximum level, and
 * ComputeSkillGrowth then sums those increments up to a requested level. GrowthAt chains the two
 * for the tests that compare plain sums, while the others look at the parsed text, the error lists
 * or the SkillProp entries directly. Blocks are split by "/" and items by "&", and the first block
 * belongs to level 2.
 */
#include "weapons/skill_prop.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using dispeller::ComputeSkillGrowth;
using dispeller::ParseSkillLevelConfig;
using dispeller::SkillProp;
using dispeller::SkillUpgradeType;
using T = SkillUpgradeType;

// The growth of every value at `level`, only the non-zero ones.
std::map<T, int> GrowthAt(const std::string& config, int level) {
  // Parse errors are dropped here, and a sum of 0 looks the same as a value that was never
  // mentioned, so tests about either must call the parser themselves.
  dispeller::ParsedLevelConfig parsed = ParseSkillLevelConfig(config);
  SkillProp props;
  std::map<T, int> nonZero;
  for (const auto& [type, info] : ComputeSkillGrowth(props, parsed.config, parsed.maxLevel, level))
    if (info.growthData != 0) nonZero[type] = info.growthData;
  return nonZero;
}

TEST(SkillLevelConfigTest, BlocksGiveMaxLevelAndCumulativeGrowthCappedThere) {
  const std::string config = "dam=5&cd=100/rag=10/dam=5&blc=1";
  // Level 1 has no block of its own, so three blocks cover levels 2 to 4.
  EXPECT_EQ(ParseSkillLevelConfig(config).maxLevel, 4);
  EXPECT_EQ(GrowthAt(config, 1), (std::map<T, int>{}));
  EXPECT_EQ(GrowthAt(config, 0), (std::map<T, int>{}));
  EXPECT_EQ(GrowthAt(config, 2), (std::map<T, int>{{T::Damage, 5}, {T::CD, 100}}));
  EXPECT_EQ(GrowthAt(config, 3), (std::map<T, int>{{T::Damage, 5}, {T::CD, 100}, {T::Range, 10}}));
  // Damage gets 5 at level 2 and 5 more at level 4. Level 8 lies past the last block and must give
  // the same sums.
  const std::map<T, int> top{{T::Damage, 10}, {T::CD, 100}, {T::Range, 10}, {T::BulletCount, 1}};
  EXPECT_EQ(GrowthAt(config, 4), top);
  EXPECT_EQ(GrowthAt(config, 8), top);
}

TEST(SkillLevelConfigTest, GrowthOverLevelsOneToEightOfAFullWeaponRow) {
  // Seven blocks, the shape of every weapon row: levels 2..8.
  const std::string config =
      "dam=3/blc=1/cd=150/dam=4&asp=5/blc=1&pnc=1/cd=150&ssp=20/dam=5&blc=1&dur=500&rag=25";
  EXPECT_EQ(ParseSkillLevelConfig(config).maxLevel, 8);
  // Indexed by level - 1, with each row holding running totals: damage goes 3, 3 + 4 = 7, 7 + 5 =
  // 12, and the cooldown doubles from 150 to 300 at level 7.
  const std::vector<std::map<T, int>> expected = {
      {},
      {{T::Damage, 3}},
      {{T::Damage, 3}, {T::BulletCount, 1}},
      {{T::Damage, 3}, {T::BulletCount, 1}, {T::CD, 150}},
      {{T::Damage, 7}, {T::BulletCount, 1}, {T::CD, 150}, {T::AttackSpeed, 5}},
      {{T::Damage, 7},
       {T::BulletCount, 2},
       {T::CD, 150},
       {T::AttackSpeed, 5},
       {T::PenetrateCount, 1}},
      {{T::Damage, 7},
       {T::BulletCount, 2},
       {T::CD, 300},
       {T::AttackSpeed, 5},
       {T::PenetrateCount, 1},
       {T::ShootSpeed, 20}},
      {{T::Damage, 12},
       {T::BulletCount, 3},
       {T::CD, 300},
       {T::AttackSpeed, 5},
       {T::PenetrateCount, 1},
       {T::ShootSpeed, 20},
       {T::Duration, 500},
       {T::Range, 25}},
  };
  for (int level = 1; level <= 8; ++level)
    EXPECT_EQ(GrowthAt(config, level), expected[static_cast<size_t>(level - 1)]) << level;
}

TEST(SkillLevelConfigTest, ItemGrammar) {
  struct Case {
    std::string config;
    int maxLevel;
    std::map<T, int> atLevel2;
  };
  const std::vector<Case> cases = {
      {"", 2, {}},                           // one empty block
      {"dam=5/", 3, {{T::Damage, 5}}},       // a trailing "/" adds an empty block
      {"  dam = 7  ", 2, {{T::Damage, 7}}},  // blanks around token, "=" and number
      {"dam=-3", 2, {{T::Damage, -3}}},      // a sign
      {"cd=-200", 2, {{T::CD, -200}}},       // a longer cooldown
      {"Dam=5", 2, {}},                      // the prefix test is case-sensitive
      {"damage=3", 2, {{T::Damage, 3}}},     // only the prefix counts
      {"cdr=4", 2, {{T::CD, 4}}},            // "cdr" starts with "cd"
      {"x=1&dam=2", 2, {{T::Damage, 2}}},    // unknown items are ignored
      {"dam=1=2", 2, {{T::Damage, 2}}},      // the text after the last "="
      {"&&dam=1&", 2, {{T::Damage, 1}}},     // empty items are ignored
      {"blc1", 2, {}},                       // no "=": the whole item, not a number
      {"asp=5&ssp=6&pnc=7&dur=8&rag=9",
       2,
       {{T::AttackSpeed, 5},
        {T::ShootSpeed, 6},
        {T::PenetrateCount, 7},
        {T::Duration, 8},
        {T::Range, 9}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSkillLevelConfig(c.config).maxLevel, c.maxLevel) << '"' << c.config << '"';
    EXPECT_EQ(GrowthAt(c.config, 2), c.atLevel2) << '"' << c.config << '"';
    // Level 9 is above the maximum of each row, so this checks the cap for odd input as well.
    EXPECT_EQ(GrowthAt(c.config, 9), GrowthAt(c.config, c.maxLevel)) << '"' << c.config << '"';
  }
  // The table looks only at level 2. Here the empty block of level 3 must add nothing and keep the
  // earlier 5.
  EXPECT_EQ(GrowthAt("dam=5/", 3), (std::map<T, int>{{T::Damage, 5}}));
}

TEST(SkillLevelConfigTest, IncrementsStayTextUntilSummed) {
  dispeller::ParsedLevelConfig parsed = ParseSkillLevelConfig(" dam = +7 /cd=abc&dam=1");
  EXPECT_TRUE(parsed.errors.empty());
  // Parsing trims the blanks but keeps the sign and does not convert, which is why "abc" gives no
  // error until the sum is made.
  EXPECT_EQ(parsed.config.at(2).at(T::Damage).sourceData, "+7");
  EXPECT_EQ(parsed.config.at(2).at(T::Damage).level, 0);
  EXPECT_EQ(parsed.config.at(3).at(T::CD).sourceData, "abc");

  // A non-integer increment counts as 0, is reported, and the others still add up.
  SkillProp props;
  std::vector<std::string> errors;
  auto growth = ComputeSkillGrowth(props, parsed.config, parsed.maxLevel, 3, &errors);
  // "+7" from level 2 and "1" from level 3. The bad cooldown item in the same block as the "1"
  // does not spoil it.
  EXPECT_EQ(growth.at(T::Damage).growthData, 8);
  EXPECT_EQ(growth.at(T::CD).growthData, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"abc\""), std::string::npos);
}

TEST(SkillLevelConfigTest, ARepeatedTokenInOneBlockIsReportedAndTheFirstCounts) {
  dispeller::ParsedLevelConfig parsed = ParseSkillLevelConfig("dam=5&dam=9/dam=1&damage=2");
  // One error per block: "damage" shares the prefix "dam", so it repeats the token although the
  // spelling differs. The sum is then 5 + 1 = 6.
  EXPECT_EQ(parsed.errors.size(), 2u);
  EXPECT_EQ(GrowthAt("dam=5&dam=9/dam=1&damage=2", 3), (std::map<T, int>{{T::Damage, 6}}));
}

TEST(SkillLevelConfigTest, SumsSaturateInsteadOfWrapping) {
  // The second increment would overflow an int, so the sum has to stay at the limit. The next line
  // does the same at the lower end.
  EXPECT_EQ(GrowthAt("dam=2147483647/dam=2147483647", 3), (std::map<T, int>{{T::Damage, INT_MAX}}));
  EXPECT_EQ(GrowthAt("cd=-2147483648/cd=-1", 3), (std::map<T, int>{{T::CD, INT_MIN}}));
}

TEST(SkillPropTest, FirstAccessInsertsAZeroEntryAndWritesReachTheSameEntry) {
  SkillProp props;
  // Reading through the accessor already creates the entry, so even a pure read changes the size
  // of the map.
  EXPECT_EQ(props.Duration_skill_growth(), 0);
  ASSERT_EQ(props.SkillGrowthInfos.size(), 1u);
  EXPECT_EQ(props.SkillGrowthInfos.at(T::Duration).type, T::Duration);
  props.Damage_skill_base() = 12;
  props.Damage_skill_growth() = 3;
  EXPECT_EQ(props.Base(T::Damage), 12);
  EXPECT_EQ(props.SkillGrowthInfos.at(T::Damage).growthData, 3);

  // Growth carries the current bases and leaves them unwritten.
  auto growth = ComputeSkillGrowth(props, {}, 1, 1);
  // An empty config still yields an entry for each of the eight values, so callers can use at()
  // without checking first.
  EXPECT_EQ(growth.size(), 8u);
  EXPECT_EQ(growth.at(T::Damage).baseData, 12);
  // Growth is computed from the config alone. The 3 stored in props is neither carried over nor
  // overwritten.
  EXPECT_EQ(growth.at(T::Damage).growthData, 0);
  EXPECT_EQ(props.Damage_skill_growth(), 3);
}

}  // namespace
