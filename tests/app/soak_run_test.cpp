// Long-play checks through the real program: chapters played back to back, run after run, and
// runs killed at random moments while they save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"
#include "platform/sdk/analytics_outbox.h"
#include "profile/player.h"
#include "profile/player_info.h"
#include "sturdy_hero_assets.h"
#include "support/run_log.h"

using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::TempFolder;

namespace {

struct ChildRun {
  int exitStatus = -1;
  long peakKilobytes = 0;  // the child's own peak resident memory
  std::string output;
};

// Runs the built program with `arguments`, its output to `outputFile`; with `killAfter` set,
// kills it that long after the start.
ChildRun RunChild(const std::vector<std::string>& arguments,
                  const std::filesystem::path& outputFile,
                  std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
  std::vector<char*> argv{const_cast<char*>(DISPELLER_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    execv(DISPELLER_BINARY, argv.data());
    _exit(127);
  }
  ChildRun run;
  if (child < 0) return run;
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  run.output = ReadFile(outputFile);
  return run;
}

// Every file the program keeps in its data folder loads: the save and its backup as profiles
// (through the program's own loader, which must find nothing damaged), the preferences as JSON,
// the outbox as whole events (a torn last line from the kill is allowed and skipped).
void ExpectEveryFileLoads(const TempFolder& data, const std::string& when) {
  SCOPED_TRACE(when);
  for (const char* name : {"save.db", "save.db.backup"}) {
    if (!std::filesystem::exists(data / name)) continue;
    std::string error;
    EXPECT_TRUE(dispeller::PlayerInfo::FromBson(ReadFile(data / name), error))
        << name << ": " << error;
  }
  engine::LogCapture log;
  { dispeller::Player player(data.Path()); }
  EXPECT_FALSE(log.Contains("存档已损坏")) << "the loader found the save damaged";
  EXPECT_FALSE(log.Contains("读取存档失败"));
  platform::Prefs prefs(data.Path());
  prefs.HasKey("any");  // reads the file
  EXPECT_FALSE(log.Contains("is damaged")) << "the preferences were damaged";
  std::string error;
  auto outbox = platform::ReadOutbox(data / "analytics-outbox.jsonl", error);
  ASSERT_TRUE(outbox) << error;
  EXPECT_EQ(outbox->damagedLines, 0u);
  for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
    EXPECT_FALSE(entry.path().filename().string().find(".damaged-") != std::string::npos)
        << entry.path();
}

// Two chapters back to back: real play on the five-times clock with the sturdy hero, then the
// victory key, the end screen and back home.
std::vector<std::string> TwoChapterScript() {
  std::vector<std::string> lines;
  int frame = 10;
  for (int chapter = 0; chapter < 2; ++chapter) {
    frame += 10;
    lines.push_back(R"({"frame":)" + std::to_string(frame) +
                    R"(,"type":"click","target":"Btn_Start"})");
    lines.push_back(R"({"frame":)" + std::to_string(frame + 30) +
                    R"(,"type":"key","key":"Keypad 3"})");
    frame += 900;  // 150 s of game clock at 30 fps: waves, packs and the first boss
    lines.push_back(R"({"frame":)" + std::to_string(frame) + R"(,"type":"key","key":"Keypad 4"})");
    frame += 120;
    lines.push_back(R"({"frame":)" + std::to_string(frame) +
                    R"(,"type":"click","target":"Btn_Continue"})");
    frame += 60;
  }
  return lines;
}

std::string WriteLines(const TempFolder& folder, const char* name,
                       const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return folder.Write(name, text).string();
}

// The services report their status at error level by their own convention: the attribution
// network and each advert loaded. Nothing else may appear at that level.
bool IsServiceStatusLine(const std::string& text) {
  return text.starts_with("Attribution: Organic") ||
         (text.starts_with("OnAdPlatformEvent: ") &&
          text.find("adEvent:AdLoaded,") != std::string::npos);
}

bool SanitizerReported(const std::string& output) {
  for (const char* mark :
       {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
    if (output.find(mark) != std::string::npos) return true;
  return false;
}

// Runs of two chapters each, back to back on one data folder. Each must end cleanly, log no
// error, leave a save that loads with the run's gold in it, and the last runs must not need more
// memory than the earlier ones (a leak across runs or chapters would show there).
TEST(SoakRun, ChaptersBackToBackStayCleanAndFlat) {
  constexpr int kRuns = 8;
  TempFolder data;
  const auto assets = testing_support::SturdyHeroAssets(data).string();
  const std::string script = WriteLines(data, "soak.jsonl", TwoChapterScript());
  std::vector<long> peaks;
  int32_t coin = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    const auto logFile = data / "run.log";
    ChildRun result =
        RunChild({"--headless", "--debug", "--fps", "30", "--frames", "2200", "--seed",
                  std::to_string(run + 1), "--data-dir", data.Path().string(), "--assets", assets,
                  "--input", script, "--log", logFile.string()},
                 data / "run.out");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_FALSE(SanitizerReported(result.output)) << result.output;
    auto log = ReadLog(logFile);
    for (const auto& line : log)
      EXPECT_TRUE(line.level != "E" || IsServiceStatusLine(line.text))
          << line.frame << ": " << line.text;
    EXPECT_EQ(testing_support::Matching(log, "游戏结束 : True").size(), 2u);

    std::string error;
    auto save = dispeller::PlayerInfo::FromBson(ReadFile(data / "save.db"), error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->Chapter, 3 + 2 * run);
    EXPECT_GE(save->Coin, coin) << "gold was lost";
    coin = save->Coin;
    peaks.push_back(result.peakKilobytes);
  }
  ExpectEveryFileLoads(data, "after the soak");
  std::string shown;
  for (long peak : peaks) shown += std::to_string(peak) + " KB ";
  std::cout << "[ soak     ] peak memory per run: " << shown << "\n";
  // Chapters differ in how many monsters are alive at once, so the first runs (the easiest
  // chapters) are no baseline for the last ones; the last runs are held to the most any earlier
  // run needed. Growth carried from run to run still shows: it lifts the last runs above all.
  const long earlier = *std::max_element(peaks.begin(), peaks.end() - 2);
  const long last = std::max(peaks[kRuns - 2], peaks[kRuns - 1]);
  EXPECT_LE(last, earlier + earlier * 6 / 100)
      << "peak memory grew from " << earlier << " KB to " << last << " KB";
}

// Runs that save several times (two victories, the teardowns and the quit) are killed at random
// moments across their length; after every kill each file in the data folder still loads and the
// next start finds nothing damaged.
TEST(SoakRun, RunsKilledAtRandomMomentsLeaveEveryFileLoadable) {
  constexpr int kKills = 36;
  TempFolder data;
  const std::string script =
      WriteLines(data, "saves.jsonl",
                 {R"({"frame":8,"type":"click","target":"Btn_Start"})",
                  R"({"frame":120,"type":"key","key":"Keypad 4"})",
                  R"({"frame":150,"type":"click","target":"Btn_Continue"})",
                  R"({"frame":160,"type":"click","target":"Btn_Start"})",
                  R"({"frame":260,"type":"key","key":"Keypad 4"})",
                  R"({"frame":290,"type":"click","target":"Btn_Continue"})"});
  const std::vector<std::string> arguments = {"--headless", "--debug",    "--frames",
                                              "400",        "--data-dir", data.Path().string(),
                                              "--input",    script};
  // How long a whole run takes on this machine and build, so the kills spread across it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunChild(arguments, data / "run.out").exitStatus, 0) << ReadFile(data / "run.out");
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 random(20261224);
  for (int kill = 0; kill < kKills; ++kill) {
    const std::chrono::microseconds after{
        std::uniform_int_distribution<long>(0, length.count())(random)};
    RunChild(arguments, data / "run.out", after);
    ExpectEveryFileLoads(data, "killed after " + std::to_string(after.count()) + " µs of " +
                                   std::to_string(length.count()));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
