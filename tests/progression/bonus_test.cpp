/*
 * Exercises the bonus items of a run: reading them from a small CSV table, turning levels into
 * values, formatting those values, and resetting everything when the run ends. Raising a bonus
 * goes through one shared Bonus object, which updates its own totals, the player's property
 * figures and, at the first level, the evolution mark on a linked weapon. The fixture therefore
 * wires the layers and installs the table before a test body first asks for that object. Two tests
 * work on a free-standing BonusItem instead, to check rounding and range rules without the shared
 * state.
 */
#include "progression/bonus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/layer_wiring.h"
#include "battlefield/player_property.h"
#include "data/game_config_manager.h"
#include "platform/engine/log.h"
#include "weapons/equipment_manager.h"
#include "weapons/held_item_rows.h"

using namespace dispeller;

namespace {

// Steps chosen to expose rounding: 0.25 × 1 is a half that must go to the even digit.
constexpr const char* kBonusTable =
    "Key,Name_prop,Name_en,Name_cn,StepData,MaxLevel,SkillEvolution\n"
    "Damage,Damage,Power Gem,力量宝石,10,5,1009\n"
    "CDR,Cooldown,Hourglass,沙漏,5,5,none\n"
    "Range,Area,Magnifier,放大镜,0.25,5,1003\n"
    "ShootSpeed,Speed,Feather,羽毛,10,5,none\n"
    "Duration,Duration,Candle,蜡烛,10,5,1004\n"
    "Armor,Armor,Iron Plate,铁甲,1,5,1008\n"
    "MaxHP,Max Health,Heart,心脏,10,5,1006\n"
    "HA,Recovery,Herb,草药,1,5,none\n"
    "MoveSpeed,Move Speed,Boots,靴子,8,5,none\n"
    "Magnent,Magnet,Magnet Stone,磁石,20,5,none\n"
    "Copy,Amount,Mirror,镜子,0.5,3,1011\n"
    "Luck,Luck,Clover,四叶草,10,5,none\n"
    "Exp,Growth,Crown,王冠,10,5,none\n";  // no "Gold" row

class BonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dispeller::WireLayers();  // the hooks between the layers, as the boot installs them
    GameConfigManager::Instance().tables["bonus"] = CsvTable(kBonusTable);
  }
  // Adds levels to whatever the shared bonus already has; it does not set an absolute level.
  // Calling it with 3 and later with 2 therefore ends at level 5.
  static Bonus& Raised(BonusType type, int levels) {
    Bonus& bonus = Bonus::Instance();
    for (int i = 0; i < levels; ++i) bonus.UpgradeBonus(type);
    return bonus;
  }
};

TEST_F(BonusTest, ReadsTheTableInEnumerationOrderAndRefusesAMissingRow) {
  // The capture has to exist before Instance() is called, or the message about the missing row
  // could be logged before anything listens.
  engine::LogCapture log;
  Bonus& bonus = Bonus::Instance();
  // The table has 13 rows, yet there are 14 items: the type without a row still gets an entry,
  // with a maximum level of 0.
  ASSERT_EQ(bonus.BonusItems.size(), 14u);
  EXPECT_EQ(bonus.BonusItems.begin()->first, BonusType::Damage);
  EXPECT_EQ(bonus.GetBonusViewName(BonusType::Damage), "Power Gem");
  EXPECT_EQ(bonus.GetBonusPropName(BonusType::CDR), "Cooldown");
  EXPECT_EQ(bonus.GetEvolutionSkill(BonusType::MaxHP), EquipmentType::Wipe);
  EXPECT_EQ(bonus.GetEvolutionSkill(BonusType::CDR), EquipmentType::none);
  // The missing row is named, and its item can never be raised.
  EXPECT_TRUE(log.Contains("Gold"));
  EXPECT_EQ(bonus.GetBonusMaxLevel(BonusType::Gold), 0);
  EXPECT_EQ(bonus.UpgradeBonus(BonusType::Gold), 0);
}

TEST_F(BonusTest, ValueIsStepTimesLevelRoundedToOneDecimalHalvesToEven) {
  struct Case {
    float step;
    int level;
    float data;
  };
  // The value is rounded in tenths. 0.25 x 1 is 2.5 tenths and goes to the even 2, while 0.25 x 3
  // is 7.5 tenths and goes to the even 8. 0.35 is no true half: as a float it lies just below, so
  // it gives 0.3, where an exact 3.5 tenths would give 0.4.
  for (const Case& c : std::vector<Case>{{10, 3, 30}, {0.25f, 1, 0.2f}, {0.25f, 3, 0.8f},
                                         {0.25f, 2, 0.5f}, {0.35f, 1, 0.3f}, {8, 5, 40}}) {
    BonusItem item;
    item.MaxLevel = 5;
    item.StepData = c.step;
    ASSERT_TRUE(item.SetLevel(c.level));
    EXPECT_FLOAT_EQ(item.Data, c.data) << c.step << " x " << c.level;
    // Level 0 is a legal write and takes the value back to 0.
    ASSERT_TRUE(item.SetLevel(0));
    EXPECT_EQ(item.Data, 0);
  }
}

TEST_F(BonusTest, LevelWriteOutsideTheRangeIsRefusedAndLogged) {
  BonusItem item;
  item.name = "Armor";
  item.MaxLevel = 5;
  item.StepData = 1;
  item.SetLevel(2);
  // These are the nearest values outside the legal range 0 to 5. A refused write must leave both
  // the level and the value derived from it untouched.
  for (int bad : {-1, 6}) {
    // A fresh capture for each value keeps the count at exactly one error per refused write.
    engine::LogCapture log;
    EXPECT_FALSE(item.SetLevel(bad));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("升/降级失败：【道具】设置等级越界！ Armor 最大：5，设置：" +
                                   std::to_string(bad)),
              std::string::npos);
    EXPECT_EQ(item.Level(), 2);
    EXPECT_EQ(item.Data, 2);
  }
}

TEST_F(BonusTest, UpgradeStopsAtMaxLevelAndFeedsTheStatistics) {
  Bonus& bonus = Raised(BonusType::Damage, 3);
  EXPECT_EQ(bonus.Damage, 30);
  EXPECT_EQ(PlayerProperty::Instance().Damage_bonus(), 30);
  EXPECT_EQ(Bonus::ToStringFromData(bonus.GetBonusData(BonusType::Damage), BonusType::Damage),
            "+30%");
  // This previews the next level, 10 x 4 = 40, without raising the bonus: the two upgrades that
  // follow still start from level 3.
  EXPECT_EQ(
      Bonus::ToStringFromData(bonus.GetBonusUpgradedData(BonusType::Damage), BonusType::Damage),
      "+40%");
  Raised(BonusType::Damage, 2);
  // At the maximum the call changes nothing and returns the current level, so a caller can't tell
  // a refused upgrade from the return value alone.
  EXPECT_EQ(bonus.UpgradeBonus(BonusType::Damage), 5);
  EXPECT_EQ(bonus.GetBonusLevel(BonusType::Damage), 5);
  EXPECT_EQ(bonus.Damage, 50);
  EXPECT_EQ(bonus.AttackSpeed, 0);
}

TEST_F(BonusTest, CopyIsRoundedUpToWholeProjectiles) {
  Bonus& bonus = Bonus::Instance();
  // With a step of 0.5 the raw values are 0.5, 1 and 1.5. Rounding up gives 1, 1 and 2, so the
  // second level adds no projectile.
  for (int expected : {1, 1, 2}) {
    bonus.UpgradeBonus(BonusType::Copy);
    EXPECT_EQ(bonus.Copy, expected);
    EXPECT_EQ(PlayerProperty::Instance().Copy_bonus(), expected);
  }
}

TEST_F(BonusTest, FirstLevelPreparesTheLinkedWeaponEvenWhenNotOwned) {
  Bonus& bonus = Bonus::Instance();
  auto wipe = EquipmentManager::Instance().GetEquipmentItem(EquipmentType::Wipe);
  ASSERT_TRUE(wipe);
  // The MaxHP row carries 1006, which the table test above reads as Wipe. Going from level 0 to 1
  // sets the mark on that weapon.
  bonus.UpgradeBonus(BonusType::MaxHP);
  EXPECT_TRUE(wipe->isPrepareEvolution);
  // Only the first level marks: a cleared mark stays cleared at later levels.
  wipe->isPrepareEvolution = false;
  bonus.UpgradeBonus(BonusType::MaxHP);
  EXPECT_FALSE(wipe->isPrepareEvolution);
  // An item without a link marks nothing.
  bonus.UpgradeBonus(BonusType::CDR);
  for (auto& [type, item] : EquipmentManager::Instance().EquipmentItems)
    EXPECT_FALSE(item->isPrepareEvolution) << EquipmentTypeName(type);
}

TEST_F(BonusTest, DisplayTextByType) {
  struct Case {
    float data;
    BonusType type;
    const char* text;
  };
  // The sign and the percent mark depend on the type, not on the number: CDR shows a minus because
  // it shortens a time, and Armor, Copy and Luck have no percent mark. The 0.45 case shows that
  // formatting does not round to one decimal. A type outside the known ones falls back to the bare
  // number.
  for (const Case& c : std::vector<Case>{{10, BonusType::CDR, "-10%"},
                                         {7.5f, BonusType::Damage, "+7.5%"},
                                         {2, BonusType::Armor, "+2"},
                                         {1, BonusType::Copy, "+1"},
                                         {0.45f, BonusType::Gold, "+0.45%"},
                                         {0.3f, BonusType::Luck, "+0.3"},
                                         {3, BonusType::none, "3"},
                                         {3, static_cast<BonusType>(20), "3"}})
    EXPECT_EQ(Bonus::ToStringFromData(c.data, c.type), c.text);
}

TEST_F(BonusTest, GameEndResetsLevelsValuesAndRows) {
  Bonus& bonus = Raised(BonusType::CDR, 2);
  Raised(BonusType::HA, 1);
  // Counts bonuses that have been raised, not their levels: three upgrades over two types give 2.
  EXPECT_EQ(bonus.GetActivingBonusCount(), 2);
  const auto rows = HeldItems::CurrentBonuses();
  // The rows cover all types, including those still at level 0, so a row's index follows the
  // enumeration order.
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[1].level, 2);  // CDR, second in enumeration order
  // The reset has to reach the item levels, the totals in Bonus and the figures derived from them
  // in PlayerProperty; each is checked below.
  bonus.OnGameEnd();
  EXPECT_EQ(bonus.GetActivingBonusCount(), 0);
  EXPECT_EQ(bonus.CDR, 0);
  EXPECT_EQ(bonus.HA, 0);
  EXPECT_EQ(PlayerProperty::Instance().CDR_bonus(), 0);
  for (const auto& [type, level] : bonus.GetBonusLevels()) EXPECT_EQ(level, 0);
}

}  // namespace
