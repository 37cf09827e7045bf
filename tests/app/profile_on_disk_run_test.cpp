// Runs the real program headless and kills it hard right after a step that changes the profile,
// the way a phone ends a game without a quit: the step must already be on disk. Also the
// questions asked before steps that cannot be taken back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/temp_folder.h"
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

// Eight presses of the debug gold key give the 8000 gold the first damage level costs.
std::string GoldLines() {
  std::string lines;
  for (int frame = 10; frame < 18; ++frame)
    lines += R"({"frame":)" + std::to_string(frame) + R"(,"type":"key","key":"."})" + "\n";
  return lines;
}

const std::string kBuyDamage = GoldLines() +
                               R"({"frame":25,"type":"click","target":"Tab_Enchance"}
{"frame":30,"type":"click","target":"Damage/Button1"}
)";

// Starts a long debug run on `script`, waits until the log holds a line that `ready` accepts,
// then kills the program with SIGKILL (no quit path, no last save). Returns the log.
std::vector<LogLine> RunUntilThenKill(const TempFolder& data, const std::string& script,
                                      const std::function<bool(const std::vector<LogLine>&)>& ready) {
  const auto input = data.Write("input.jsonl", script);
  const auto logFile = data / "run.log";
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(DISPELLER_BINARY, DISPELLER_BINARY, "--headless", "--debug", "--frames", "1000000",
          "--data-dir", data.Path().c_str(), "--input", input.c_str(), "--log", logFile.c_str(),
          nullptr);
    _exit(127);
  }
  bool seen = false;
  for (int i = 0; i < 1000 && !seen; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = ready(ReadLog(logFile));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(seen) << "the awaited line never came";
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself";
  return ReadLog(logFile);
}

// A "保存成功！" line at `frame` or later.
std::function<bool(const std::vector<LogLine>&)> SavedFrom(int frame) {
  return [frame](const std::vector<LogLine>& log) {
    for (const LogLine* line : Matching(log, "保存成功！"))
      if (line->frame >= frame) return true;
    return false;
  };
}

TEST(ProfileOnDiskRun, APurchaseIsOnDiskRightAfterIt) {
  TempFolder data;
  RunUntilThenKill(data, kBuyDamage, SavedFrom(30));
  const nlohmann::json save = ReadSave(data);
  EXPECT_EQ(save["enchanceLevels"]["0"], 1) << save.dump();
  EXPECT_EQ(save["Coin"], 0) << save.dump();
}

TEST(ProfileOnDiskRun, LosingTheFocusPutsTheProfileOnDisk) {
  TempFolder data;
  // The gold keys change the profile without saving it; the focus loss saves it.
  const auto log = RunUntilThenKill(
      data, GoldLines() + R"({"frame":40,"type":"focus","focused":false})" + "\n", SavedFrom(39));
  EXPECT_GE(Find(log, "窗口失去焦点，保存存档"), 0);
  EXPECT_EQ(ReadSave(data)["Coin"], 8000);
}

TEST(ProfileOnDiskRun, ResetAsksFirstAndIsOnDiskOnceConfirmed) {
  TempFolder data;
  const auto log = RunUntilThenKill(data, kBuyDamage + R"({"frame":35,"type":"click","target":"Tab_Battle"}
{"frame":40,"type":"click","target":"Btn_Reset"}
{"frame":45,"type":"click","target":"Btn_Cancel"}
{"frame":50,"type":"click","target":"Btn_Reset"}
{"frame":55,"type":"click","target":"Btn_Confirm"}
)",
                                    SavedFrom(55));
  // The first question was declined: nothing was reset, so nothing was saved then.
  const auto saves = Matching(log, "保存成功！");
  for (const LogLine* line : saves) EXPECT_TRUE(line->frame < 40 || line->frame >= 55) << line->frame;
  EXPECT_EQ(Matching(log, "新创建界面：ConfirmView").size(), 1u);
  const nlohmann::json save = ReadSave(data);
  EXPECT_EQ(save["enchanceLevels"]["0"], 0) << save.dump();
  EXPECT_EQ(save["Chapter"], 1);
}

TEST(ProfileOnDiskRun, ThePauseMenusHomeButtonAsksBeforeEndingTheRun) {
  TempFolder data;
  auto script = data.Write("input.jsonl", R"({"frame":20,"type":"click","target":"Btn_Start"}
{"frame":150,"type":"key","key":"Escape"}
{"frame":180,"type":"click","target":"Btn_Home"}
{"frame":185,"type":"click","target":"Btn_Cancel"}
{"frame":190,"type":"click","target":"Btn_Home"}
{"frame":195,"type":"click","target":"Btn_Confirm"}
)");
  auto result = RunProgram("--headless --frames 220 --data-dir " + Quote(data.Path().string()) +
                           " --input " + Quote(script.string()) + " --log " +
                           Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const auto log = ReadLog(data / "run.log");
  const auto over = Matching(log, "游戏结束 : False");
  ASSERT_EQ(over.size(), 1u) << result.output;
  EXPECT_EQ(over[0]->frame, 195);
  EXPECT_TRUE(Matching(log, "Input script: no active object").empty()) << result.output;
}

}  // namespace
