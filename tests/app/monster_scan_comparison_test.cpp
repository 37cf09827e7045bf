// The weapons' area scans and the nearest-monster queries answer from the battlefield's grid.
// Driven through the real boot and the benchmark scenario (six weapons killing a crowd), one
// seeded run with full scans of the monster list and one with the grid must play identically:
// every monster's hit points and position after every frame (so every hit, its damage and its
// knockback), the kills in their order, the scheduler's key counter and its lanes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/command_line.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/active_manager.h"
#include "platform/device/temp_folder.h"
#include "profile/statistics.h"

namespace {

using dispeller::MySceneManager;

constexpr int kMonsters = 400;
constexpr int kFrames = 420;

struct Play {
  std::vector<std::string> frames;  // one line per measured frame
  int kills = 0;
};

std::string FrameLine() {
  std::ostringstream line;
  line.precision(9);
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) return "no battlefield";
  for (const auto& ref : scene->monsters)
    if (const dispeller::Monster* monster = ref.get())
      line << monster->GetObjKey() << ':' << monster->Props().HP() << '@'
           << monster->GetCenterPosition().x << ',' << monster->GetCenterPosition().y << ' ';
  line << "| kills " << dispeller::Statistics::Instance().KillMonster;
  if (dispeller::ActiveManager* scheduler = dispeller::ActiveManager::Instance())
    line << " key " << scheduler->ActiveKey << " lanes " << scheduler->GetAllActives();
  return line.str();
}

Play RunInThisProcess(bool spatial, const std::filesystem::path& data) {
  dispeller::CommandLine commandLine;
  commandLine.headless = true;
  commandLine.seed = 7;
  commandLine.bench = kMonsters;
  commandLine.frames = kFrames;
  commandLine.dataDir = data;
  commandLine.assets = DISPELLER_ASSETS_DIR;

  MySceneManager::spatialQueries = spatial;
  Play play;
  dispeller::AppRunner runner(commandLine);
  if (runner.Start() || !runner.OpenStartContent()) return play;
  while (runner.Frame(1.0f / 60))
    if (runner.bench()->MeasuredFrames() > 0) play.frames.push_back(FrameLine());
  play.kills = dispeller::Statistics::Instance().KillMonster;
  runner.Finish(0);
  MySceneManager::spatialQueries = true;
  return play;
}

// Each run starts from the same state: a child process of its own plays it and writes the
// frame lines (the kill count on the last line) for the test to read.
Play RunScenario(bool spatial) {
  testing_support::TempFolder data;
  const std::filesystem::path out = data.Path() / "play.txt";
  const pid_t child = fork();
  if (child == 0) {
    const Play play = RunInThisProcess(spatial, data.Path());
    std::ofstream file(out);
    for (const std::string& line : play.frames) file << line << '\n';
    file << play.kills << '\n';
    file.close();
    _exit(file ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Play play;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return play;
  std::ifstream file(out);
  for (std::string line; std::getline(file, line);) play.frames.push_back(line);
  if (!play.frames.empty()) {
    play.kills = std::stoi(play.frames.back());
    play.frames.pop_back();
  }
  return play;
}

TEST(MonsterScanComparison, GridPlaysExactlyLikeFullScans) {
  const Play full = RunScenario(false);
  const Play grid = RunScenario(true);
  ASSERT_GT(full.frames.size(), 300u) << "the scenario did not run";
  ASSERT_GT(full.kills, 50) << "the scenario must kill for the comparison to mean anything";
  ASSERT_EQ(full.frames.size(), grid.frames.size());
  for (size_t i = 0; i < full.frames.size(); ++i)
    ASSERT_EQ(full.frames[i], grid.frames[i]) << "first difference after measured frame " << i + 1;
  EXPECT_EQ(full.kills, grid.kills);
}

}  // namespace
