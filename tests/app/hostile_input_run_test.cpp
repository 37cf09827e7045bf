// Hostile files and options through the real program: each one is refused with one clear line
// or survived with a defined recovery, never a hang, an abort or a success that is not one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/device/temp_folder.h"
#include "profile/player.h"
#include "profile/player_info.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Find;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

std::string Headless(const TempFolder& data, const std::string& more) {
  return "--headless --frames 12 --data-dir " + Quote(data.Path().string()) + " " + more;
}

dispeller::PlayerInfo SavedProfile(const TempFolder& data) {
  std::string error;
  auto info = dispeller::PlayerInfo::FromBson(ReadFile(data / "save.db"), error);
  EXPECT_TRUE(info) << error;
  return info.value_or(dispeller::PlayerInfo{});
}

// Options and files the program refuses before it starts: a non-zero status and one line naming
// them (a pipe once blocked the start for ever, /dev/zero aborted it out of memory, the largest
// --bench count aborted it).
TEST(HostileInputRun, UnusableOptionsAndFilesAreRefusedWithOneLine) {
  TempFolder data;
  ASSERT_EQ(mkfifo((data / "pipe").c_str(), 0644), 0);
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--input /dev/zero", "--input: \"/dev/zero\" is not a regular file"},
      {"--input " + Quote((data / "pipe").string()), "is not a regular file"},
      {"--bench 2147483647", "--bench must be between 1 and 20000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    auto result = RunProgram(Headless(data, c.arguments));
    EXPECT_NE(result.exitStatus, 0) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

// A save or preferences file that is a pipe (which once blocked the start for ever) is not read:
// the run goes on with fresh values and says so. The save is never written over (it may be the
// player's progress in some unusual form); the preferences are replaced by a regular file.
TEST(HostileInputRun, SaveOrPreferencesThatAreNoRegularFileDoNotBlockTheStart) {
  for (const char* name : {"save.db", "prefs.json"}) {
    SCOPED_TRACE(name);
    TempFolder data;
    ASSERT_EQ(mkfifo((data / name).c_str(), 0644), 0);
    auto result = RunProgram(Headless(data, "--log " + Quote((data / "run.log").string())));
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_GE(Find(ReadLog(data / "run.log"), "not a regular file"), 0)
        << ReadFile(data / "run.log");
    struct stat info {};
    ASSERT_EQ(stat((data / name).c_str(), &info), 0);
    EXPECT_EQ(S_ISFIFO(info.st_mode), std::string(name) == "save.db");
  }
}

// A profile far larger than any real one is damaged: kept aside, and the backup is loaded.
TEST(HostileInputRun, OversizedSaveIsKeptAsideAndTheBackupLoads) {
  TempFolder data;
  dispeller::PlayerInfo good;
  good.Coin = 4321;
  good.Chapter = 3;
  data.Write("save.db.backup", good.ToBson());
  dispeller::PlayerInfo huge = good;
  huge.UnlockedCharacters.assign(100000, "dispeller");
  data.Write("save.db", huge.ToBson());

  auto result = RunProgram(Headless(data, "--log " + Quote((data / "run.log").string())));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");
  EXPECT_GE(Find(log, "more than the 262144 allowed"), 0) << ReadFile(data / "run.log");
  EXPECT_GE(Find(log, "已从备份恢复"), 0) << ReadFile(data / "run.log");
  EXPECT_EQ(SavedProfile(data), good);
}

// A chapter no run can reach is lowered on load (its end time would overflow) and saved so.
TEST(HostileInputRun, SavedChapterBeyondThePlayableOnesIsLowered) {
  TempFolder data;
  dispeller::PlayerInfo info;
  info.Chapter = 2147483647;
  info.Coin = 77;
  data.Write("save.db", info.ToBson());
  auto result = RunProgram(Headless(data, "--log " + Quote((data / "run.log").string())));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_GE(Find(ReadLog(data / "run.log"), "存档章节 2147483647 超出范围"), 0);
  EXPECT_EQ(SavedProfile(data).Chapter, dispeller::Player::kMaxChapter);
  EXPECT_EQ(SavedProfile(data).Coin, 77);
}

// Writes that cannot complete (a full disk) are reported, not passed off as success.
TEST(HostileInputRun, FullDiskScreenshotFailsTheRunAndAFullLogIsReportedOnce) {
  TempFolder data;
  auto shot = RunProgram(Headless(data, "--screenshot 10:/dev/full"));
  EXPECT_EQ(shot.exitStatus, 1) << shot.output;
  EXPECT_NE(shot.output.find("--screenshot: frame 10 could not be written to /dev/full"),
            std::string::npos)
      << shot.output;

  auto log = RunProgram(Headless(data, "--log /dev/full"));
  EXPECT_EQ(log.exitStatus, 0) << log.output;
  const std::string line = "--log: cannot write to \"/dev/full\"";
  const size_t first = log.output.find(line);
  EXPECT_NE(first, std::string::npos) << log.output;
  EXPECT_EQ(log.output.find(line, first + 1), std::string::npos) << "said more than once";
}

// Two copies on one data folder would overwrite each other's progress: the second one stops.
TEST(HostileInputRun, SecondCopyOnTheSameDataFolderStops) {
  TempFolder data;
  const auto logFile = data / "first.log";
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(DISPELLER_BINARY, DISPELLER_BINARY, "--headless", "--frames", "100000000", "--data-dir",
          data.Path().c_str(), "--log", logFile.c_str(), nullptr);
    _exit(127);
  }
  bool home = false;
  for (int i = 0; i < 400 && !home; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    home = Find(ReadLog(logFile), "新创建界面：MainView") >= 0;
  }
  auto second = RunProgram(Headless(data, ""));
  TempFolder own;
  auto elsewhere = RunProgram(Headless(own, ""));
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  ASSERT_TRUE(home) << "the first copy did not start";
  EXPECT_EQ(second.exitStatus, 1) << second.output;
  EXPECT_NE(second.output.find("another copy of the game is using the data folder"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(elsewhere.exitStatus, 0) << elsewhere.output;
  // Once the first copy is gone its lock goes with it.
  EXPECT_EQ(RunProgram(Headless(data, "")).exitStatus, 0);
}

}  // namespace
