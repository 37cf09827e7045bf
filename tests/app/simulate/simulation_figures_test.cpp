/*
 * Checks the figures Summarise works out from hand-made run records, on inputs small enough to
 * follow by hand. MakeRun builds the records and a test then sets the fields it needs. Summarise
 * takes them with the list of stalled runs and the wall seconds of the whole batch, and the last
 * test carries its result on into SummaryJson and WriteTable.
 */
#include "app/simulate/simulation_figures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dispeller {
namespace {

// `alive` holds one count per second starting at second 0, so a 2 s run has three entries. Wall
// time is a hundredth of game time, which fixes the speed per core at 100.
RunRecord MakeRun(uint32_t seed, float survival, bool victory, std::vector<int> alive) {
  RunRecord r;
  r.seed = seed;
  r.survivalSeconds = survival;
  r.victory = victory;
  r.ended = true;
  r.alive = std::move(alive);
  // Sized from r.alive, because the parameter has just been moved from.
  r.healthFraction.assign(r.alive.size(), 1.0f);
  r.levels.assign(r.alive.size(), 2);
  r.gameSeconds = survival;
  r.wallSeconds = survival / 100;
  return r;
}

TEST(SimulationFigures, SeriesCountOnlyTheRunsStillGoing) {
  // Run 1 ends after second 1; at second 2 only runs 2 and 3 count.
  const std::vector<RunRecord> runs = {MakeRun(1, 1, false, {0, 10}), MakeRun(2, 2, true, {0, 20, 30}),
                                       MakeRun(3, 2, true, {0, 40, 50})};
  const SimulationFigures f = Summarise(runs, {}, 1);
  EXPECT_EQ(f.victories, 2);
  EXPECT_DOUBLE_EQ(*f.AliveAt(1), 70.0 / 3);
  EXPECT_DOUBLE_EQ(*f.AliveAt(2), 40);
  EXPECT_FALSE(f.AliveAt(3));
  EXPECT_DOUBLE_EQ(f.survivalCurve[2].value, 2.0 / 3);
  EXPECT_DOUBLE_EQ(f.survival.median, 2);
  // A quarter of the way through the sorted 1, 2, 2 is position 0.5, halfway between 1 and 2.
  EXPECT_DOUBLE_EQ(f.survival.p25, 1.5);
  EXPECT_NEAR(f.speedPerCore, 100, 1e-4);
  // 1 + 2 + 2 game seconds over the one wall second passed to Summarise.
  EXPECT_DOUBLE_EQ(f.speedAllCores, 5);
}

TEST(SimulationFigures, BossesThatOutliveTheRunAndRunsWithoutALevelUp) {
  std::vector<RunRecord> runs = {MakeRun(1, 300, true, {0}), MakeRun(2, 300, true, {0}),
                                 MakeRun(3, 150, false, {0})};
  runs[0].bosses = {{100, 130}, {200, std::nullopt}};  // 30 s, and 100 s to the run's end
  runs[1].bosses = {{100, 190}};                       // 90 s
  runs[2].bosses = {{100, std::nullopt}};              // 50 s to the run's end
  runs[0].firstLevelUpSeconds = 10;
  const SimulationFigures f = Summarise(runs, {}, 1);
  ASSERT_EQ(f.bosses.size(), 2u);
  EXPECT_EQ(f.bosses[0].arrived, 3);
  EXPECT_EQ(f.bosses[0].died, 2);
  EXPECT_DOUBLE_EQ(*f.bosses[0].deathMedian, 160);
  // Sorted, the four times are 30, 50, 90 and 100, so the median is (50 + 90) / 2.
  EXPECT_DOUBLE_EQ(*f.bossAliveMedian, 70);
  // Only the 30 s boss counts, 1 of 4: the 50 s one was still alive when its run ended.
  EXPECT_DOUBLE_EQ(f.bossesDeadWithinMinute, 0.25);
  EXPECT_FALSE(f.firstLevelUpMedian) << "two of three runs never levelled up";
}

TEST(SimulationFigures, SummaryHasTheAgreedKeysAndTheTableNamesStalls) {
  const std::vector<RunRecord> runs = {MakeRun(7, 300, true, std::vector<int>(301, 5))};
  SimulationFigures f = Summarise(runs, {{8, "the run crashed (signal 11)", "./play ..."}}, 1);
  const nlohmann::json summary = SummaryJson(f);
  std::vector<std::string> keys;
  for (const auto& [key, value] : summary.items()) keys.push_back(key);
  // nlohmann::json keeps object keys sorted, so the expected list is alphabetical.
  EXPECT_EQ(keys, (std::vector<std::string>{"alive_at", "boss_alive_s", "first_level_up_s",
                                            "game_seconds_per_wall_second", "gold_per_run",
                                            "runs", "stalls", "survival_s", "victories"}));
  EXPECT_EQ(summary["stalls"], 1);
  EXPECT_EQ(summary["alive_at"]["280"], 5);
  EXPECT_TRUE(summary["boss_alive_s"]["median"].is_null());
  std::ostringstream table;
  WriteTable(table, f);
  EXPECT_NE(table.str().find("seed 8: the run crashed (signal 11); repeat with: ./play ..."),
            std::string::npos)
      << table.str();
}

}  // namespace
}  // namespace dispeller
