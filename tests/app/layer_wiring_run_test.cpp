// The real boot's hooks between the layers, seen from outside the program: every hook is
// connected, and the pause of the game clock reaches the battlefield's animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

TEST(LayerWiringRun, TheBootConnectsEveryHook) {
  TempFolder data;
  auto result = RunProgram("--headless --frames 3 --data-dir " + Quote(data.Path().string()) +
                           " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const auto log = ReadLog(data / "run.log");
  EXPECT_EQ(Matching(log, "层间钩子已全部连接").size(), 1u) << result.output;
  for (const auto* line : Matching(log, "层间钩子未连接：")) ADD_FAILURE() << line->text;
}

// Monsters walk in place on their sprite animations; while the pause menu holds the clock, two
// screenshots a fraction of a second apart are the same picture, and after the menu closes the
// battlefield moves again.
TEST(LayerWiringRun, APausedBattlefieldStandsStillAndGoesOnAfterwards) {
  TempFolder data;
  auto script = data.Write("input.jsonl",
                           "{\"frame\":20,\"type\":\"click\",\"target\":\"Btn_Start\"}\n"
                           "{\"frame\":400,\"type\":\"key\",\"key\":\"Escape\"}\n"
                           "{\"frame\":560,\"type\":\"click\",\"target\":\"Btn_Resume\"}\n");
  const std::vector<int> paused = {500, 513, 527, 545};
  std::string shots;
  for (int frame : paused)
    shots += " --screenshot " + std::to_string(frame) + ":" +
             Quote((data / ("paused" + std::to_string(frame) + ".png")).string());
  shots += " --screenshot 620:" + Quote((data / "resumed620.png").string());
  shots += " --screenshot 647:" + Quote((data / "resumed647.png").string());
  auto result =
      RunProgram("--headless --frames 650 --data-dir " + Quote(data.Path().string()) + " --input " +
                 Quote(script.string()) + shots + " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const auto log = ReadLog(data / "run.log");
  ASSERT_EQ(Matching(log, "新创建界面：PauseMenuView").size(), 1u) << result.output;
  ASSERT_EQ(Matching(log, "恢复暂停！").size(), 1u) << result.output;

  const std::string first = ReadFile(data / "paused500.png");
  ASSERT_FALSE(first.empty());
  for (int frame : paused)
    EXPECT_TRUE(ReadFile(data / ("paused" + std::to_string(frame) + ".png")) == first)
        << "the paused battlefield changed by frame " << frame;
  EXPECT_FALSE(ReadFile(data / "resumed620.png") == ReadFile(data / "resumed647.png"))
      << "the battlefield stayed still after the pause";
}

}  // namespace
