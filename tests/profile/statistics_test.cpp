/*
 * Checks one run's figures from start to payout. Values supplied by injected sources are copied
 * into the shared statistics record, the run's gold is added to the profile's coins, and the
 * record returns to its initial state. The payout has to come before the record is dropped, and
 * the profile is read back from disk to prove the save.
 */
#include "profile/statistics.h"

#include <gtest/gtest.h>

#include "platform/device/temp_folder.h"
#include "profile/player.h"

using dispeller::Player;
using dispeller::PlayerInfo;
using dispeller::Statistics;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

void ExpectInitial(const Statistics& s) {
  EXPECT_EQ(s.Gold, 0);
  EXPECT_EQ(s.KillMonster, 0);
  EXPECT_EQ(s.SurvivalTime, 0.0f);
  EXPECT_EQ(s.SurvivalTimeStr, "00:00");
  EXPECT_EQ(s.EndLevel, 1);
}

}  // namespace

TEST(Statistics, RunFiguresAreCapturedPaidIntoTheProfileAndDroppedAtTheEnd) {
  TempFolder folder;
  Player& player = Player::OpenInstance(folder.Path());
  player.playerInfo.Coin = 10;
  Statistics::SetFigureSources({[] { return 125.5f; },
                                [](float t) { return "time " + std::to_string(int(t)); },
                                [] { return 9; }});

  ExpectInitial(Statistics::Instance());
  Statistics::Instance().Gold += 37;
  Statistics::Instance().KillMonster += 2;
  Statistics::UpdateData();
  EXPECT_EQ(Statistics::Instance().SurvivalTime, 125.5f);
  EXPECT_EQ(Statistics::Instance().SurvivalTimeStr, "time 125");
  EXPECT_EQ(Statistics::Instance().EndLevel, 9);

  // The run-end teardown: pay out, drop the record, save.
  Statistics::SavePlayer();
  // By now the 37 gold is in the profile: 10 + 37 = 47. Dropping the record first would leave 0 to
  // pay.
  Statistics::OnGameEnd();
  ASSERT_TRUE(Player::Instance().Save());
  EXPECT_EQ(player.playerInfo.Coin, 47);
  std::string error;
  EXPECT_EQ(PlayerInfo::FromBson(ReadFile(folder / "save.db"), error)->Coin, 47) << error;
  ExpectInitial(Statistics::Instance());

  Statistics::OnGameEnd();
  Statistics::SetFigureSources({});
  Player::DropInstance();
}
