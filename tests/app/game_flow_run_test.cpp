// Runs the whole game flow headless, from a clean data folder, the way an outside check does:
// home screen, a scripted chapter start, the end of the run and the save file on disk.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/device/temp_folder.h"
#include "sturdy_hero_assets.h"
#include "support/program_run.h"
#include "support/run_log.h"
#include "support/save_file.h"

using testing_support::Find;
using testing_support::LogLine;
using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::ReadSave;
using testing_support::TempFolder;

namespace {

int Count(const std::vector<LogLine>& log, const std::string& needle) {
  return static_cast<int>(Matching(log, needle).size());
}

/// The save file decoded by nlohmann-json's standard BSON reader.
std::filesystem::path WriteScript(const TempFolder& folder, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return folder.Write("input.jsonl", text);
}

TEST(GameFlowRun, CleanStartOpensTheHomeScreenAndWritesANewProfile) {
  TempFolder data;
  auto result = RunProgram("--headless --frames 12 --data-dir " + Quote(data.Path().string()) +
                           " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;

  auto log = ReadLog(data / "run.log");
  int home = Find(log, "新创建界面：MainView");
  ASSERT_GE(home, 0) << result.output;
  EXPECT_EQ(log[home].frame, 6);

  nlohmann::json save = ReadSave(data);
  ASSERT_TRUE(save.is_object()) << save.dump();
  EXPECT_EQ(save["Coin"], 0);
  EXPECT_EQ(save["Diamond"], 0);
  EXPECT_EQ(save["Chapter"], 1);
  EXPECT_TRUE(save["UnlockedCharacters"].empty()) << save.dump();
  ASSERT_EQ(save["enchanceLevels"].size(), 16u) << save.dump();
  for (const auto& [key, level] : save["enchanceLevels"].items()) EXPECT_EQ(level, 0) << key;
}

TEST(GameFlowRun, StartButtonRunsAChapterAndTheVictoryKeyEndsItBackHome) {
  TempFolder data;
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":300,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":420,"type":"click","target":"Btn_Continue"})"});
  auto result = RunProgram("--headless --debug --frames 460 --data-dir " + Quote(data.Path().string()) +
                           " --input " + Quote(script.string()) + " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");

  // The chapter start opens its views in order, one frame apart after the title.
  int title = Find(log, "新创建界面：ChapterView");
  int map = Find(log, "新创建界面：MapView", title);
  int pad = Find(log, "新创建界面：MoveControllerView", map);
  int hud = Find(log, "新创建界面：GamingView", pad);
  ASSERT_TRUE(title >= 0 && map > title && pad > map && hud > pad) << result.output;
  EXPECT_EQ(log[title].frame, 20);
  EXPECT_EQ(log[pad].frame, log[map].frame + 1);
  EXPECT_EQ(log[hud].frame, log[pad].frame + 1);

  int over = Find(log, "游戏结束 : True", hud);
  ASSERT_GE(over, 0) << result.output;
  EXPECT_EQ(log[over].frame, 300);
  int end = Find(log, "新创建界面：ChapterEndView", over);
  int back = Find(log, "游戏结束，返回主界面", end);
  int home = Find(log, "新创建界面：MainView", back);
  ASSERT_TRUE(end > over && back > end && home > back) << result.output;
  EXPECT_EQ(log[home].frame, 420);

  EXPECT_EQ(ReadSave(data)["Chapter"], 2);
}

// The chapter a run ends in is the one it started with: a reset between two runs starts the
// next one at chapter 1, and its victory saves chapter 2, whatever an earlier run reached.
TEST(GameFlowRun, AWinAfterAResetAdvancesFromTheResetChapter) {
  TempFolder data;
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":300,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":420,"type":"click","target":"Btn_Continue"})",
                                   R"({"frame":460,"type":"click","target":"Btn_Reset"})",
                                   // The reset may ask first; a missing dialog only logs a line.
                                   R"({"frame":480,"type":"click","target":"Btn_Confirm"})",
                                   R"({"frame":520,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":800,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":920,"type":"click","target":"Btn_Continue"})"});
  auto result = RunProgram("--headless --debug --frames 960 --data-dir " +
                           Quote(data.Path().string()) + " --input " + Quote(script.string()) +
                           " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");
  ASSERT_EQ(Count(log, "游戏结束 : True"), 2) << result.output;
  EXPECT_EQ(Count(log, "游戏结束，返回主界面"), 2) << result.output;
  EXPECT_EQ(ReadSave(data)["Chapter"], 2);
}

TEST(GameFlowRun, TheEndOfARunIsHandledOnceThoughTheVictoryKeyIsPressedAgain) {
  TempFolder data;
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":300,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":330,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":360,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":420,"type":"click","target":"Btn_Continue"})"});
  auto result = RunProgram("--headless --debug --frames 460 --data-dir " + Quote(data.Path().string()) +
                           " --input " + Quote(script.string()) + " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");
  EXPECT_EQ(Count(log, "游戏结束 : True"), 1) << result.output;
  EXPECT_EQ(Count(log, "本局已结束，忽略重复的 GameOver：胜利"), 2) << result.output;
  EXPECT_EQ(ReadSave(data)["Chapter"], 2);
}

TEST(GameFlowRun, WithoutTestKeysTheRunIsWonOnceTheClockPassesTheChapterTime) {
  TempFolder data;
  // Ten frames a second and the five-times clock reach chapter 1's 300 s in about 600 frames;
  // only the time-scale key is pressed.
  auto script = WriteScript(data, {R"({"frame":10,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":30,"type":"key","key":"Keypad 3"})"});
  // The horde would end an unattended run first: the hero is made to survive it.
  const auto assets = testing_support::SturdyHeroAssets(data);
  auto result = RunProgram("--headless --debug --fps 10 --frames 720 --data-dir " +
                           Quote(data.Path().string()) + " --assets " + Quote(assets.string()) +
                           " --input " + Quote(script.string()) + " --log " +
                           Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");

  EXPECT_EQ(Count(log, "游戏结束 : True"), 1) << result.output;
  EXPECT_EQ(Count(log, "游戏结束 : False"), 0) << result.output;
  EXPECT_EQ(Count(log, "新创建界面：ChapterEndView"), 1) << result.output;
  EXPECT_EQ(ReadSave(data)["Chapter"], 2);
}

// Kills the program at spread-out moments of a run that saves several times; after each kill the
// save file, when one was written at all, must load, and the next start must not find it damaged.
// (The 400 frames take about 100 ms headless, so the kills fall across the whole run.)
TEST(GameFlowRun, ARunKilledAtAnyMomentLeavesASaveThatLoads) {
  TempFolder data;
  auto script = WriteScript(data, {R"({"frame":8,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":120,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":150,"type":"click","target":"Btn_Continue"})",
                                   R"({"frame":160,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":260,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":290,"type":"click","target":"Btn_Continue"})"});
  for (int killAfterMs : {10, 20, 35, 50, 65, 80, 100}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(DISPELLER_BINARY, DISPELLER_BINARY, "--headless", "--debug", "--frames", "400", "--data-dir",
            data.Path().c_str(), "--input", script.c_str(), nullptr);
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    if (std::filesystem::exists(data / "save.db")) {
      EXPECT_NO_THROW(ReadSave(data)) << "killed after " << killAfterMs << " ms";
    }
    auto next = RunProgram("--headless --frames 8 --data-dir " + Quote(data.Path().string()) + " --log " +
                           Quote((data / "next.log").string()));
    EXPECT_EQ(next.exitStatus, 0) << next.output;
    EXPECT_EQ(Count(ReadLog(data / "next.log"), "存档已损坏"), 0) << "killed after " << killAfterMs << " ms";
    EXPECT_NO_THROW(ReadSave(data));
  }
}

}  // namespace

namespace {

// A window run (SDL's off-screen video driver stands in for a display) that is asked to close, as
// a closed window or a terminate signal does, quits the normal way: the profile is saved last.
TEST(GameFlowRun, ClosingTheWindowIsTheApplicationQuit) {
  TempFolder data;
  auto logFile = data / "run.log";
  auto outputFile = data / "run.out";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, 1);
    dup2(output, 2);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // This run checks the quit path, not leaks; in the sanitizer build the leak checker's own
    // tracer can crash at exit while SDL's audio thread winds down, which would fail the run.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    execl(DISPELLER_BINARY, DISPELLER_BINARY, "--data-dir", data.Path().c_str(), "--log", logFile.c_str(), nullptr);
    _exit(127);
  }
  // Wait for the home screen, then ask the window to close.
  bool opened = false;
  for (int i = 0; i < 200 && !opened; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    opened = Find(ReadLog(logFile), "新创建界面：MainView") >= 0;
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(opened) << "no home screen in the window run";
  ASSERT_TRUE(WIFEXITED(status)) << "the run did not end by itself";
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(outputFile);

  auto log = ReadLog(logFile);
  ASSERT_FALSE(log.empty());
  int home = Find(log, "新创建界面：MainView");
  EXPECT_GT(Find(log, "保存成功！", home + 1), home) << "the quit did not save the profile";
}

}  // namespace
