// Runs chapter 1 headless and reads the battlefield's schedule back from the log: the buildings
// of the level load, the first flying pack and the first boss, at the frames the game clock
// puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "sturdy_hero_assets.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::LogLine;
using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::SturdyHeroAssets;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

TEST(BattlefieldRun, ChapterOneBuildsAroundTheHeroThenSendsPacksAndTheFirstBoss) {
  TempFolder data;
  // An unattended hero falls to the horde long before the first boss: it gets a million hit
  // points, and a harmless weapon so no level-up choice or chest holds the clock.
  const fs::path assets = SturdyHeroAssets(data);
  ASSERT_NE(ReadFile(assets / "Data" / "charactor.csv").find(",1000000,"), std::string::npos);
  // Eight frames a second keep the game clock on exact binary fractions; the five-times clock,
  // set before the start, makes each frame 0.625 s of game time.
  auto script = data.Write("input.jsonl",
                           "{\"frame\":8,\"type\":\"key\",\"key\":\"Keypad 3\"}\n"
                           "{\"frame\":10,\"type\":\"click\",\"target\":\"Btn_Start\"}\n");
  auto result =
      RunProgram("--headless --debug --fps 8 --frames 200 --data-dir " +
                 Quote(data.Path().string()) + " --assets " + Quote(assets.string()) + " --input " +
                 Quote(script.string()) + " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const std::vector<LogLine> log = ReadLog(data / "run.log");

  // The level load: the first pass of the building spawner, with the hero at the origin of a
  // 1080 × 1920 screen, builds below and above it, in that order. Game time 0.625 s there.
  const auto buildings = Matching(log, "生成了一个建筑：");
  ASSERT_EQ(buildings.size(), 2u) << result.output;
  EXPECT_NE(buildings[0]->text.find("生成了一个建筑： 0, -1"), std::string::npos);
  EXPECT_NE(buildings[1]->text.find("生成了一个建筑： 0, 1"), std::string::npos);
  EXPECT_EQ(buildings[0]->frame, buildings[1]->frame);
  const int loaded = buildings[0]->frame;

  // The first pack of four: the first frame past 15 s of game time (15.625 s).
  const auto packs = Matching(log, "生成飞行怪：");
  ASSERT_FALSE(packs.empty());
  EXPECT_EQ(packs[0]->frame, loaded + 24);
  EXPECT_NE(packs[0]->text.find("生成飞行怪：4 个！"), std::string::npos);

  // The first boss: the first frame past a third of the 300 s (100.625 s).
  const auto bosses = Matching(log, "生成 BOSS：");
  ASSERT_EQ(bosses.size(), 1u) << result.output;
  EXPECT_EQ(bosses[0]->frame, loaded + 160);

  EXPECT_TRUE(Matching(log, "游戏结束").empty()) << "the run ended early";
}

}  // namespace

namespace {

// The benchmark scenario runs the real chapter and reports figures; no figure is judged here.
TEST(BattlefieldRun, BenchKeepsItsMonstersAndReportsTheMedianFrame) {
  TempFolder data;
  auto result =
      RunProgram("--headless --bench 40 --fps 10 --frames 400 --data-dir " + Quote(data.Path().string()) +
                 " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(std::regex_search(
      result.output, std::regex("40 monsters kept live \\(median [0-9]+ live\\), 300 of 400")))
      << result.output;
  EXPECT_TRUE(
      std::regex_search(result.output, std::regex("engine::FrameLoop::Step\\) median [0-9]+ ns, worst [0-9]+ ns")))
      << result.output;
  const auto log = ReadLog(data / "run.log");
  EXPECT_TRUE(Matching(log, "游戏结束").empty()) << "the hero must stay unhurt";
  // Forty seconds of kills level the hero up in a normal run; a level-up choice or a chest
  // view would pause the frames being measured.
  EXPECT_TRUE(Matching(log, "升级：").empty()) << "no level-up may pause the measured frames";
  EXPECT_TRUE(Matching(log, "新创建界面：OpenChestView").empty());
  EXPECT_TRUE(Matching(log, "新创建界面：SelectSkillView").empty());

  auto tooLong =
      RunProgram("--headless --bench 40 --frames 20000 --data-dir " + Quote(data.Path().string()));
  EXPECT_NE(tooLong.exitStatus, 0);
  EXPECT_NE(tooLong.output.find("would run past the end of chapter 1"), std::string::npos)
      << tooLong.output;
}

}  // namespace
