// Pausing the game clock holds every animation on the battlefield. Driven through the real boot
// and the benchmark scenario: the pause must leave the live monsters' death effects unbuilt
// (they are built on first need), and a death effect built while the clock is held must be held
// too, exactly as if it had been there when the pause came; one built after the release runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/command_line.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/time_manager.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/sprite_animator.h"

namespace {

using dispeller::MySceneManager;

struct Held {
  int animations = 0;
  int running = 0;
};

// The sprite animations and particle effects under `object`, held and running.
Held HeldUnder(const engine::GameObject& object) {
  Held held;
  std::vector<engine::SpriteAnimator*> animators;
  object.GetBuiltComponentsInChildren(animators);
  for (auto* animator : animators) ++(animator->paused() ? held.animations : held.running);
  std::vector<engine::ParticleSystem*> effects;
  object.GetBuiltComponentsInChildren(effects);
  for (auto* effect : effects) ++(effect->paused ? held.animations : held.running);
  return held;
}

// Live monsters whose death effect still waits to be built.
int UnbuiltDeathEffects(std::vector<engine::GameObject*>& deaths) {
  deaths.clear();
  int unbuilt = 0;
  for (const auto& ref : MySceneManager::Instance()->monsters)
    if (dispeller::Monster* monster = ref.get())
      if (engine::GameObject* death = monster->gameObject()->FindChild("death")) {
        deaths.push_back(death);
        if (death->HasDeferredChildren()) ++unbuilt;
      }
  return unbuilt;
}

// Plays the scenario into its kill phase, pauses, builds one death effect, releases, builds
// another, and writes what it saw as one line per check.
std::vector<std::string> PlayAndPause(const std::filesystem::path& data) {
  std::vector<std::string> seen;
  dispeller::CommandLine commandLine;
  commandLine.headless = true;
  commandLine.seed = 7;
  commandLine.bench = 60;
  commandLine.frames = 400;
  commandLine.dataDir = data;
  commandLine.assets = DISPELLER_ASSETS_DIR;
  dispeller::AppRunner runner(commandLine);
  if (runner.Start() || !runner.OpenStartContent()) return {"no start"};
  while (runner.bench()->MeasuredFrames() < 30)
    if (!runner.Frame(1.0f / 60)) return {"ended early"};

  std::vector<engine::GameObject*> deaths;
  const int unbuiltBefore = UnbuiltDeathEffects(deaths);
  seen.push_back("monsters " + std::to_string(deaths.size() >= 20));
  dispeller::TimeManager::Instance().Pause();
  runner.Frame(1.0f / 60);
  seen.push_back(
      "unbuilt after pause " +
      std::to_string(UnbuiltDeathEffects(deaths) == unbuiltBefore && unbuiltBefore >= 20));

  engine::GameObject* builtPaused = deaths.front();
  builtPaused->BuildDeferredChildren();
  const Held whilePaused = HeldUnder(*builtPaused);
  seen.push_back("built while paused: held " + std::to_string(whilePaused.animations > 0) +
                 " running " + std::to_string(whilePaused.running));

  dispeller::TimeManager::Instance().Resume();
  runner.Frame(1.0f / 60);
  engine::GameObject* builtAfter = deaths.back();
  builtAfter->BuildDeferredChildren();
  const Held afterRelease = HeldUnder(*builtAfter);
  const Held released = HeldUnder(*builtPaused);
  seen.push_back("after release: held " +
                 std::to_string(afterRelease.animations + released.animations) + " running " +
                 std::to_string(afterRelease.running > 0 && released.running > 0));
  runner.Finish(0);
  return seen;
}

TEST(BattlefieldPauseRun, APauseLeavesDeathEffectsUnbuiltAndOneBuiltWhileHeldIsHeld) {
  testing_support::TempFolder data;
  const std::filesystem::path out = data.Path() / "seen.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream file(out);
    for (const std::string& line : PlayAndPause(data.Path())) file << line << '\n';
    file.close();
    _exit(file ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> seen;
  std::ifstream file(out);
  for (std::string line; std::getline(file, line);) seen.push_back(line);
  const std::vector<std::string> expected = {
      "monsters 1",
      "unbuilt after pause 1",
      "built while paused: held 1 running 0",
      "after release: held 0 running 1",
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
