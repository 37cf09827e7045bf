/*
 * Checks how PlayerProperty combines its two value sources, enhancements and passive items, with
 * the run's level, and how it derives experience figures from the level curve. The fixture
 * installs sources that read two maps, so a test changes a statistic by writing to a map and
 * calling the getter again. PlayerProperty, CalculateCenter and Statistics are shared instances,
 * so tests set the level and other fields they depend on before reading.
 */
#include "battlefield/player_property.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/calculate_center.h"
#include "profile/statistics.h"

using dispeller::CalculateCenter;
using dispeller::EnchanceType;
using dispeller::PlayerProperty;

namespace {

/// The run record at its initial values, enhancement and passive-item values from two maps,
/// and an experience curve of the test's choice.
class PlayerPropertyTest : public ::testing::Test {
 protected:
  // Both sources look into the maps at the time of the call, not at installation. A key that was
  // never set reads as 0, because operator[] inserts a zero value, so tests fill in just what they
  // need.
  void SetUp() override {
    PlayerProperty::SetEnchanceSource([this](EnchanceType t) { return enchance[t]; });
    PlayerProperty::SetBonusSource([this](const std::string& name) { return bonus[name]; });
  }
  static PlayerProperty& props() { return PlayerProperty::Instance(); }

  std::map<EnchanceType, float> enchance;
  std::map<std::string, float> bonus;

 private:
};

using Getter = float (PlayerProperty::*)() const;
// Ties one statistic to its three getters through member pointers, so a single loop can test them
// all. The name is also the key under which the bonus source is asked, so it must match the string
// PlayerProperty uses.
struct Statistic {
  const char* name;
  EnchanceType type;
  Getter total;
  Getter enchancePart;
  Getter bonusPart;
};
// The statistics of the plain form Enchance.X × Level + Bonus.X.
const Statistic kScaled[] = {
    {"Damage", EnchanceType::Damage, &PlayerProperty::ExtraDamage, &PlayerProperty::Damage_enchance,
     &PlayerProperty::Damage_bonus},
    {"AttackSpeed", EnchanceType::AttackSpeed, &PlayerProperty::ExtraAttackSpeed,
     &PlayerProperty::AttackSpeed_enchance, &PlayerProperty::AttackSpeed_bonus},
    {"CDR", EnchanceType::CDR, &PlayerProperty::CDR, &PlayerProperty::CDR_enchance,
     &PlayerProperty::CDR_bonus},
    {"Range", EnchanceType::Range, &PlayerProperty::ExtraRange, &PlayerProperty::Range_enchance,
     &PlayerProperty::Range_bonus},
    {"ShootSpeed", EnchanceType::ShootSpeed, &PlayerProperty::ExtraShootSpeed,
     &PlayerProperty::ShootSpeed_enchance, &PlayerProperty::ShootSpeed_bonus},
    {"Duration", EnchanceType::Duration, &PlayerProperty::ExtraDuration,
     &PlayerProperty::Duration_enchance, &PlayerProperty::Duration_bonus},
    {"Armor", EnchanceType::Armor, &PlayerProperty::Armor, &PlayerProperty::Armor_enchance,
     &PlayerProperty::Armor_bonus},
    {"MaxHP", EnchanceType::MaxHP, &PlayerProperty::ExtraMaxHP, &PlayerProperty::MaxHP_enchance,
     &PlayerProperty::MaxHP_bonus},
    {"MoveSpeed", EnchanceType::MoveSpeed, &PlayerProperty::ExtraMoveSpeed,
     &PlayerProperty::MoveSpeed_enchance, &PlayerProperty::MoveSpeed_bonus},
    {"Magnent", EnchanceType::Magnent, &PlayerProperty::Magnent, &PlayerProperty::Magnent_enchance,
     &PlayerProperty::Magnent_bonus},
    {"Luck", EnchanceType::Luck, &PlayerProperty::Luck, &PlayerProperty::Luck_enchance,
     &PlayerProperty::Luck_bonus},
    {"Exp", EnchanceType::Exp, &PlayerProperty::ExtraExp, &PlayerProperty::Exp_enchance,
     &PlayerProperty::Exp_bonus},
    {"Gold", EnchanceType::Gold, &PlayerProperty::ExtraGold, &PlayerProperty::Gold_enchance,
     &PlayerProperty::Gold_bonus},
};

}  // namespace

TEST_F(PlayerPropertyTest, EachStatisticIsItsOwnEnhancementTimesLevelPlusItsOwnBonus) {
  // Distinct values per statistic, so a getter wired to a neighbour's value shows.
  for (EnchanceType t : dispeller::kAllEnchanceTypes) enchance[t] = 1.0f + static_cast<float>(t);
  float next = 100;
  // Gives the 13 statistics the bonuses 100 to 112, well apart from the enhancement values.
  for (const Statistic& s : kScaled) bonus[s.name] = next++;

  // At level 1 a forgotten multiplication would go unnoticed; level 3 exposes it, and also shows
  // that the bonus part is not scaled.
  for (int32_t level : {1, 3}) {
    props().Level = level;
    for (const Statistic& s : kScaled) {
      const float part = enchance[s.type] * static_cast<float>(level);
      EXPECT_FLOAT_EQ((props().*s.enchancePart)(), part) << s.name << " at level " << level;
      EXPECT_FLOAT_EQ((props().*s.bonusPart)(), bonus[s.name]) << s.name;
      EXPECT_FLOAT_EQ((props().*s.total)(), part + bonus[s.name])
          << s.name << " at level " << level;
    }
  }
}

// Works the formula through: 10 × 3 + 20 = 50, then 10 × 1 + 20 = 30 after the level drops, then
// 10 + 35 = 45 after the bonus changes. No refresh call stands between the writes and the reads,
// so a cached total would fail here.
TEST_F(PlayerPropertyTest, DamageExampleAndValuesReadAtEveryCall) {
  enchance[EnchanceType::Damage] = 10;
  bonus["Damage"] = 20;
  props().Level = 3;
  EXPECT_FLOAT_EQ(props().ExtraDamage(), 50);
  props().Level = 1;
  EXPECT_FLOAT_EQ(props().ExtraDamage(), 30);
  bonus["Damage"] = 35;  // a new passive item shows at the next read
  EXPECT_FLOAT_EQ(props().ExtraDamage(), 45);

  // With empty sources both parts count as 0 and the getters still work.
  PlayerProperty::SetEnchanceSource({});
  PlayerProperty::SetBonusSource({});
  EXPECT_FLOAT_EQ(props().ExtraDamage(), 0);
  EXPECT_EQ(props().Copy(), 0);
}

// At level 4 a scaled Copy would be 2 × 4 + 1 = 9, but 2 + 1 = 3 is expected. Rebirth stays at 1
// although a bonus of 5 is on offer, so its bonus is ignored.
TEST_F(PlayerPropertyTest, CopyAndRebirthAreWholeNumbersNotScaledByLevel) {
  enchance[EnchanceType::Copy] = 2;
  bonus["Copy"] = 1;
  enchance[EnchanceType::Rebirth] = 1;
  bonus["Rebirth"] = 5;  // no passive item gives revivals
  props().Level = 4;
  EXPECT_EQ(props().Copy(), 3);
  EXPECT_EQ(props().Copy_enchance(), 2);
  EXPECT_EQ(props().Copy_bonus(), 1);
  EXPECT_EQ(props().Rebirth(), 1);
}

TEST_F(PlayerPropertyTest, RegenerationGrowsWithLevelFromItsBase) {
  struct Case {
    int32_t level;
    float enchanceHA, bonusHA, want;
  };
  const Case cases[] = {
      {1, 0, 0, 1.0f},
      {5, 0, 0, 1.4f},             // 1 + 0.1 × 4
      {2, 0.5f, 1, 1.1f + 1 + 1},  // base and growth, enhancement × 2, item
  };
  for (const Case& c : cases) {
    props().Level = c.level;
    enchance[EnchanceType::HA] = c.enchanceHA;
    bonus["HA"] = c.bonusHA;
    EXPECT_FLOAT_EQ(props().HA(), c.want) << "level " << c.level;
  }
}

TEST_F(PlayerPropertyTest, ExperienceThresholdsFollowTheCumulativeCurve) {
  // Entries are cumulative totals: the entry at index level is what the next level needs, and the
  // one before it is where the current level began. At level 2 with 12 points that gives 25 - 12 =
  // 13 left, 12 - 10 = 2 gained and a span of 25 - 10 = 15.
  CalculateCenter::Instance().LevelUpConfig = {0, 10, 25};
  struct Case {
    // The amount left is not clamped: past the end of the curve it goes negative, 25 - 30 = -5, so
    // a caller must allow for that.
    int32_t level, experence;
    int32_t levelUpExp, left, cur, all;
  };
  const Case cases[] = {
      {1, 0, 10, 10, 0, 10},
      {2, 12, 25, 13, 2, 15},
      {3, 30, 25, -5, 5, 0},  // LUE(3) is past the curve: the last threshold
      {4, 30, 25, -5, 5, 0},  // both thresholds past the curve: an empty span, not negative
  };
  for (const Case& c : cases) {
    props().Level = c.level;
    props().Experence = c.experence;
    EXPECT_EQ(props().LevelUpExp(), c.levelUpExp) << "level " << c.level;
    EXPECT_EQ(props().LevelUpExpLeft(), c.left) << "level " << c.level;
    EXPECT_EQ(props().CurLevelExp(), c.cur) << "level " << c.level;
    EXPECT_EQ(props().CurLevelExpAll(), c.all) << "level " << c.level;
  }
}

TEST_F(PlayerPropertyTest, RunEndResetsLevelExperienceAndShieldButNotTheMagnet) {
  props().Level = 7;
  props().Experence = 300;
  props().Shield = 40;
  props().MagnentBuff = 50;
  // GamingGold has no value of its own to set here; it reads the gold counted by Statistics.
  dispeller::Statistics::Instance().Gold = 37;
  EXPECT_EQ(props().GamingGold(), 37);

  props().OnGameEnd();
  EXPECT_EQ(props().Level, 1);
  EXPECT_EQ(props().Experence, 0);
  EXPECT_FLOAT_EQ(props().Shield, 0);
  // The magnet value survives OnGameEnd, so code that wants it cleared between runs cannot rely on
  // this call.
  EXPECT_FLOAT_EQ(props().MagnentBuff, 50);
}
