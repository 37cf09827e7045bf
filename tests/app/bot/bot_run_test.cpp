// Runs the real program with the autoplay bot: it starts the chapter from the home screen by its
// button, plays through the player's inputs and ends back home, deterministically for a seed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Find;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

nlohmann::json BotRun(const TempFolder& folder, const std::string& name, const std::string& mode,
                      std::string& output, const std::string& extra = "") {
  const auto data = folder / name;
  // Twenty frames a second keep the sanitizer build's runs short; play stays deterministic.
  auto result = RunProgram("--headless --fps 20 --bot " + mode + " --seed 5 " + extra + " --data-dir " +
                           Quote(data.string()) + " --log " + Quote((folder / (name + ".log")).string()) +
                           " --run-record " + Quote((folder / (name + ".json")).string()));
  output = result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  return nlohmann::json::parse(ReadFile(folder / (name + ".json")), nullptr, false);
}

TEST(BotRun, KitePlaysAChapterThroughTheViewsAndRepeatsForTheSameSeed) {
  TempFolder folder;
  std::string output;
  nlohmann::json first = BotRun(folder, "first", "kite", output);
  ASSERT_TRUE(first.is_object()) << output;
  EXPECT_TRUE(first["ended"]) << first.dump();
  EXPECT_EQ(first["stall"], "") << first.dump();
  EXPECT_TRUE(first["errors"].empty()) << first.dump();
  EXPECT_GT(first["level"].get<int>(), 1) << "the bot picked no level-up card";
  EXPECT_FALSE(first["weapons"].empty());
  const float survival = first["survival_s"];
  EXPECT_EQ(first["alive"].size(), static_cast<size_t>(survival) + 1);

  // The chapter was started by tapping the start button, cards were chosen in the level-up
  // view, and the run went on from the end screen back home.
  auto log = ReadLog(folder / "first.log");
  int title = Find(log, "新创建界面：ChapterView");
  int choice = Find(log, "新创建界面：SelectSkillView", title);
  int end = Find(log, "新创建界面：ChapterEndView", choice);
  int home = Find(log, "新创建界面：MainView", end);
  EXPECT_TRUE(title >= 0 && choice > title && end > choice && home > end) << output;

  // The gold the bot counted is the profile's.
  std::string save = ReadFile(folder / "first" / "save.db");
  EXPECT_EQ(nlohmann::json::from_bson(save.begin(), save.end(), true, false)["Coin"],
            first["coins_earned"]);

  nlohmann::json second = BotRun(folder, "second", "kite", output);
  first.erase("wall_seconds");
  second.erase("wall_seconds");
  EXPECT_EQ(first, second) << "the same seed played differently";
}

TEST(BotRun, IdleStandsStillAndWanderWalks) {
  TempFolder folder;
  std::string output;
  nlohmann::json idle = BotRun(folder, "idle", "idle", output);
  ASSERT_TRUE(idle.is_object()) << output;
  EXPECT_TRUE(idle["ended"]);
  EXPECT_FALSE(idle["victory"]) << "a hero who never moves should not win";
  nlohmann::json wander = BotRun(folder, "wander", "wander", output);
  ASSERT_TRUE(wander.is_object()) << output;
  EXPECT_TRUE(wander["ended"]);
  EXPECT_NE(idle["survival_s"], wander["survival_s"]);
}

TEST(BotRun, ARunCutOffByTheFrameLimitReportsHowFarItGot) {
  TempFolder folder;
  std::string output;
  // 40 s of engine time: the boot, then about half a minute of chapter 1.
  nlohmann::json cut = BotRun(folder, "cut", "kite", output, "--frames 800");
  ASSERT_TRUE(cut.is_object()) << output;
  EXPECT_FALSE(cut["ended"]);
  EXPECT_EQ(cut["stall"], "");
  EXPECT_GT(cut["survival_s"].get<double>(), 20) << cut.dump();
  EXPECT_GT(cut["kills"].get<int>(), 0) << cut.dump();
  EXPECT_NE(output.find("no end at "), std::string::npos) << output;
}

}  // namespace
