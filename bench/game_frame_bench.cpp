// The game's own frame with the battlefield crowded: the `--bench N` scenario (chapter 1, six
// weapons at level 4, N live monsters topped up inside each frame) run in this process, so
// every heap allocation can be counted. Reported per frame of the kill phase (after 180 frames
// of the running level): time, allocations; and per live monster: the heap bytes and
// allocations one more monster holds once it has run a frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/app_runner.h"
#include "app/command_line.h"
#include "battlefield/monster_generate.h"
#include "battlefield/my_scene_manager.h"

namespace {

std::atomic<long long> allocations{0};
std::atomic<long long> liveBytes{0};

void* Allocate(std::size_t size) {
  void* memory = std::malloc(size ? size : 1);
  if (!memory) throw std::bad_alloc();
  allocations.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
  return memory;
}

void Release(void* memory) {
  if (!memory) return;
  liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }

namespace {

constexpr float kStep = 1.0f / 60;
// The kill phase: the weapons have reached their targets and deaths are being replaced.
constexpr long long kWarmUpFrames = 180;
constexpr long long kMeasuredFrames = 240;
// Extra monsters made at once to measure what one live monster holds.
constexpr int kProbeMonsters = 256;

void GameFrame(benchmark::State& state) {
  const int monsters = static_cast<int>(state.range(0));
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("dispeller-bench-" + std::to_string(monsters));
  std::filesystem::create_directories(data);

  dispeller::CommandLine commandLine;
  commandLine.headless = true;
  commandLine.bench = monsters;
  commandLine.frames = kWarmUpFrames + kMeasuredFrames + 2;
  commandLine.dataDir = data;
  commandLine.assets = DISPELLER_ASSETS_DIR;
  dispeller::AppRunner runner(commandLine);
  if (runner.Start() || !runner.OpenStartContent()) {
    state.SkipWithError("the game did not start");
    return;
  }
  while (runner.bench()->MeasuredFrames() < kWarmUpFrames) {
    if (!runner.Frame(kStep)) {
      state.SkipWithError("the scenario ended before the kill phase");
      runner.Finish(0);
      return;
    }
  }

  // One more monster's share of the heap, after it has run a frame (its entries, tweens and
  // started components included).
  const long long bytesBefore = liveBytes.load();
  const long long allocationsBefore = allocations.load();
  dispeller::MonsterGenerate& generate = dispeller::MonsterGenerate::Instance();
  for (int i = 0; i < kProbeMonsters; ++i)
    generate.CreateAMonsterRandomByGenerateName(generate.nowGenerateName);
  runner.Frame(kStep);
  const double bytesPerMonster =
      static_cast<double>(liveBytes.load() - bytesBefore) / kProbeMonsters;
  const double allocationsPerMonster =
      static_cast<double>(allocations.load() - allocationsBefore) / kProbeMonsters;

  const long long frameAllocationsBefore = allocations.load();
  for (auto _ : state) runner.Frame(kStep);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations.load() - frameAllocationsBefore) / frames;
  state.counters["bytes_per_live_monster"] = bytesPerMonster;
  state.counters["allocations_per_live_monster"] = allocationsPerMonster;
  state.counters["live_monsters"] =
      static_cast<double>(dispeller::MySceneManager::Instance()->monsters.size());
  runner.Finish(0);
}

}  // namespace

BENCHMARK(GameFrame)
    ->Arg(250)
    ->Arg(2048)
    ->Arg(20000)
    ->Iterations(kMeasuredFrames - 1)
    ->Unit(benchmark::kMillisecond);
