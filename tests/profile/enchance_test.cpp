#include "profile/enchance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/layer_wiring.h"
#include "battlefield/player_property.h"
#include "data/game_config_manager.h"
#include "frame/gaming_event_manager.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "profile/player.h"
#include "profile/statistics.h"

using dispeller::Enchance;
using dispeller::EnchanceItem;
using dispeller::EnchanceType;
using dispeller::Player;
using testing_support::TempFolder;

namespace {

// Damage and Copy get steps that exercise the rounding and the truncation; Luck has no row.
constexpr const char* kRows =
    "Key,MaxLevel,StepData\n"
    "*comment row\n"
    "Damage,5,10\nAttackSpeed,5,0.25\nCDR,5,0.1\nRange,5,0.2\nShootSpeed,5,0.2\n"
    "Duration,5,0.2\nArmor,2,0.1\nMaxHP,5,0.2\nHA,3,0.1\nMoveSpeed,5,0.1\nMagnent,5,0.5\n"
    "Copy,2,1.5\nExp,5,0.2\nGold,5,0.5\nRebirth,2,1\n";

/// A profile of its own in a temporary folder and the table above in the cache.
class EnchanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dispeller::GameConfigManager::Instance().tables["enchance"] = dispeller::CsvTable(kRows);
    Player::OpenInstance(folder_.Path());
    dispeller::WireLayers();
  }
  static dispeller::PlayerProperty& PlayerProperty() { return dispeller::PlayerProperty::Instance(); }
  static EnchanceItem& Item(EnchanceType type) { return Enchance::Instance().Enchances.at(type); }

  TempFolder folder_;
};

TEST_F(EnchanceTest, ValueIsLevelTimesStepRoundedToOneDecimalHalfToEven) {
  struct Case {
    EnchanceType type;
    int level;
    float value;
  } cases[] = {
      {EnchanceType::Damage, 3, 30.0f},      {EnchanceType::AttackSpeed, 1, 0.2f},
      {EnchanceType::AttackSpeed, 3, 0.8f},  {EnchanceType::CDR, 3, 0.3f},
      {EnchanceType::AttackSpeed, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Enchance::Instance().ChangeEnchanceLevel(c.type, c.level);
    EXPECT_FLOAT_EQ(Item(c.type).Data, c.value) << dispeller::EnchanceTypeName(c.type) << " " << c.level;
  }
  EXPECT_FLOAT_EQ(Enchance::Instance().Damage(), 30.0f);
}

TEST_F(EnchanceTest, CopyAndRebirthAreTruncatedAndReachTheStatistics) {
  Enchance& enchance = Enchance::Instance();
  enchance.ChangeEnchanceLevel(EnchanceType::Copy, 1);  // 1.5
  enchance.ChangeEnchanceLevel(EnchanceType::Rebirth, 2);
  enchance.ChangeEnchanceLevel(EnchanceType::Damage, 1);
  EXPECT_EQ(enchance.Copy(), 1);
  // The statistics see the same whole number, not 1.5 rounded up to 2.
  EXPECT_EQ(PlayerProperty().Copy_enchance(), 1);
  EXPECT_EQ(PlayerProperty().Rebirth(), 2);
  PlayerProperty().Level = 3;
  EXPECT_FLOAT_EQ(PlayerProperty().ExtraDamage(), 30.0f);  // 10 × run level 3
}

TEST_F(EnchanceTest, LevelWritesOutsideTheRangeAreRefusedWithAnError) {
  engine::LogCapture log;
  Enchance& enchance = Enchance::Instance();
  enchance.ChangeEnchanceLevel(EnchanceType::Armor, 1);
  enchance.ChangeEnchanceLevel(EnchanceType::Armor, 3);
  enchance.ChangeEnchanceLevel(EnchanceType::Armor, -1);
  EXPECT_EQ(Item(EnchanceType::Armor).Level(), 1);
  EXPECT_TRUE(log.Contains("升/降级失败：【强化】设置等级越界！ Armor 最大：2，设置：3"));
  EXPECT_TRUE(log.Contains("设置：-1"));

  // Stepping past either end leaves the entry where it is, silently.
  log.Clear();
  enchance.ChangeEnchanceLevel(EnchanceType::HA, 3);
  enchance.ChangeEnchanceLevel("HA", true);
  EXPECT_EQ(Item(EnchanceType::HA).Level(), 3);
  enchance.ChangeEnchanceLevel(EnchanceType::HA, 0);
  enchance.ChangeEnchanceLevel("HA", false);
  EXPECT_EQ(Item(EnchanceType::HA).Level(), 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnchanceTest, NextLevelPrice) {
  struct Case {
    int maxLevel, level, price;
  } cases[] = {{5, 0, 8000}, {5, 4, 16000}, {2, 0, 14000}, {1, 0, 16000}, {8, 0, 2000}, {12, 1, 2000}};
  for (const Case& c : cases) {
    EnchanceItem item("Probe", EnchanceType::Damage);
    item.SetData(c.maxLevel, 1, c.level);
    EXPECT_EQ(item.NextLevelPrice(), c.price) << c.maxLevel << "/" << c.level;
  }
}

TEST_F(EnchanceTest, LevelsComeFromTheProfileAndGoBackOnAppQuit) {
  auto& stored = Player::Instance().GetEnchanceLevels();
  stored[EnchanceType::Damage] = 2;
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(Enchance::Instance().Damage(), 20.0f);
  EXPECT_FALSE(log.Contains("强化等级"));

  Enchance::Instance().ChangeEnchanceLevel(EnchanceType::Magnent, 4);
  EXPECT_EQ(stored[EnchanceType::Magnent], 0);  // only the hand-back writes the profile
  dispeller::GamingEventManager::Instance().SendEvent("AppQuit");
  EXPECT_EQ(stored[EnchanceType::Magnent], 4);
  ASSERT_TRUE(Player::Instance().Save());

  // A new process reads the saved levels back.
  Enchance::DropInstance();
  Player::OpenInstance(folder_.Path());
  EXPECT_FLOAT_EQ(Enchance::Instance().Magnent(), 2.0f);
  EXPECT_FLOAT_EQ(Enchance::Instance().Damage(), 20.0f);
}

// A table update that lowers a maximum must not take paid levels away: the entry keeps the new
// maximum and the levels above it come back as gold, saved with the lowered level so a later
// start pays nothing twice. Levels that were never bought (negative) just become 0.
TEST_F(EnchanceTest, StoredLevelsOutOfRangeAreClampedAndTheExtraLevelsRefunded) {
  Player& player = Player::Instance();
  player.playerInfo.Coin = 100;
  auto& stored = player.GetEnchanceLevels();
  stored[EnchanceType::Armor] = 7;  // the table's maximum is now 2
  stored[EnchanceType::HA] = 999;   // maximum 3
  stored[EnchanceType::MaxHP] = -7;
  stored[EnchanceType::Damage] = 5;  // at its maximum: kept as it is
  engine::LogCapture log;

  Enchance& enchance = Enchance::Instance();
  EXPECT_EQ(Item(EnchanceType::Armor).Level(), 2);
  EXPECT_EQ(Item(EnchanceType::HA).Level(), 3);
  EXPECT_EQ(Item(EnchanceType::MaxHP).Level(), 0);
  EXPECT_EQ(Item(EnchanceType::Damage).Level(), 5);
  EXPECT_FLOAT_EQ(enchance.Armor(), 0.2f);
  // Armor's levels 3 to 7 cost 8000 ... 16000 when 7 was the top: 60000. HA's top eight of
  // 996 levels cost 2000 ... 16000 (72000) and each one below them 2000.
  EXPECT_EQ(player.playerInfo.Coin, 100 + 60000 + 72000 + 988 * 2000);
  EXPECT_TRUE(log.Contains("Armor 存档等级 7，最大 2，改为 2 并返还 60000 金币"));
  EXPECT_TRUE(log.Contains("MaxHP 存档等级 -7，改为 0"));

  // Level and refund are on disk together; the next start finds nothing to correct.
  const int32_t coin = player.playerInfo.Coin;
  Enchance::DropInstance();
  Player::OpenInstance(folder_.Path());
  log.Clear();
  EXPECT_EQ(Player::Instance().playerInfo.Coin, coin);
  EXPECT_EQ(Player::Instance().GetEnchanceLevels()[EnchanceType::Armor], 2);
  EXPECT_EQ(Item(EnchanceType::Armor).Level(), 2);
  EXPECT_FALSE(log.Contains("强化等级"));
}

TEST_F(EnchanceTest, ResetGameZeroesEveryEntryButLeavesTheStoredMap) {
  Player::Instance().GetEnchanceLevels()[EnchanceType::Gold] = 3;
  EXPECT_FLOAT_EQ(Enchance::Instance().Gold(), 1.5f);
  EXPECT_EQ(Player::Instance().ResetGame(), 1);
  for (const auto& [type, item] : Enchance::Instance().Enchances) EXPECT_EQ(item.Level(), 0);
  EXPECT_EQ(Player::Instance().GetEnchanceLevels()[EnchanceType::Gold], 3);
}

TEST_F(EnchanceTest, NamesParseExactlyAndABrokenRowKeepsTheDefaults) {
  EXPECT_EQ(Enchance::GetEnchanceType("Magnent"), EnchanceType::Magnent);
  EXPECT_FALSE(Enchance::GetEnchanceType("magnent"));
  engine::LogCapture log;
  EXPECT_EQ(Enchance::Instance().GetEnchanceLevel("Nope"), nullptr);
  EXPECT_EQ(Enchance::Instance().ChangeEnchanceLevel("Nope", true), nullptr);
  // Luck has no row: the entry keeps maximum 5 and step 10 and the cells are named.
  EXPECT_EQ(Item(EnchanceType::Luck).MaxLevel, 5);
  EXPECT_FLOAT_EQ(Item(EnchanceType::Luck).StepData, 10.0f);
  EXPECT_TRUE(log.Contains("行 Luck 列 MaxLevel"));
}

}  // namespace
