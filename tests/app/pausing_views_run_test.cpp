// Runs the real program headless with scripted input through the screens that pause the battle:
// each must be shown where it can be answered, and the battle must go on once none is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Find;
using testing_support::LogLine;
using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

std::vector<LogLine> RunScript(const TempFolder& data, const std::string& script, int frames) {
  auto input = data.Write("input.jsonl", script);
  auto result = RunProgram("--headless --debug --frames " + std::to_string(frames) +
                           " --data-dir " + Quote(data.Path().string()) + " --input " +
                           Quote(input.string()) + " --log " + Quote((data / "run.log").string()));
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  return ReadLog(data / "run.log");
}

// The seconds of unpaused play a "暂停！" line reports.
double PlayedSeconds(const LogLine& pause) {
  const std::string mark = "未暂停部分：";
  return std::stod(pause.text.substr(pause.text.find(mark) + mark.size()));
}

TEST(PausingViewsRun, TwoLevelUpsInOnePassAreBothOfferedAndAnsweredAndTheBattleGoesOn) {
  TempFolder data;
  // "," and "Keypad 6" add 10 and 100 experience in the same frame: two levels at once. The
  // clicks land on the centre of the card and the confirm button, so they only answer a panel
  // that is on screen.
  const std::string script = R"({"frame":20,"type":"click","target":"Btn_Start"}
{"frame":150,"type":"key","key":","}
{"type":"key","key":"Keypad 6"}
{"frame":250,"type":"click","target":"SkillItemsLayout/SkillItem"}
{"frame":255,"type":"click","target":"Btn_Select"}
{"frame":330,"type":"click","target":"SkillItemsLayout/SkillItem"}
{"frame":335,"type":"click","target":"Btn_Select"}
{"frame":400,"type":"key","key":"Escape"}
)";
  const auto log = RunScript(data, script, 420);

  const int second = Find(log, "升级：Lv.3");
  ASSERT_GE(second, 0);
  EXPECT_EQ(log[Find(log, "升级：Lv.2")].frame, log[second].frame);

  // Each choice draws its own cards; the second only after the first was answered.
  const auto draws = Matching(log, "随机 3 个技能");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_LT(draws[0]->frame, 255);
  EXPECT_GT(draws[1]->frame, 255);
  EXPECT_LT(draws[1]->frame, 330);

  // The clock stays held from the first choice to the second and runs after the last answer.
  const auto pauses = Matching(log, "暂停！自游戏启动");
  const auto resumes = Matching(log, "恢复暂停！");
  ASSERT_EQ(resumes.size(), 1u);
  EXPECT_EQ(resumes[0]->frame, 335);
  ASSERT_EQ(pauses.size(), 2u);  // the first choice, then the pause menu at the end
  EXPECT_EQ(pauses[1]->frame, 400);
  EXPECT_GT(PlayedSeconds(*pauses[1]), PlayedSeconds(*pauses[0]) + 0.9);
  EXPECT_GE(Find(log, "新创建界面：PauseMenuView"), 0);
  EXPECT_TRUE(Matching(log, "游戏时钟暂停了").empty());
}

}  // namespace
