// The game's own frame with the battlefield crowded: the `--bench N` scenario (chapter 1, six
// weapons at level 4, N live monsters topped up inside each frame) run in a child of this
// process, so every heap allocation can be counted and each size starts from a fresh game. Reported per frame of the kill phase (after 180 frames
// of the running level): time, allocations; and per live monster: the heap bytes and
// allocations one more monster holds once it has run a frame.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

struct Figures {
  bool ok = false;
  double secondsPerFrame = 0;
  double allocationsPerFrame = 0;
  double bytesPerMonster = 0;
  double allocationsPerMonster = 0;
  double liveMonsters = 0;
};

// One run of the scenario in this process. The game's singletons outlive a run, so each run
// gets a fresh process (see `GameFrame`).
Figures Measure(int monsters) {
  Figures figures;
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
  if (runner.Start() || !runner.OpenStartContent()) return figures;
  while (runner.bench()->MeasuredFrames() < kWarmUpFrames)
    if (!runner.Frame(kStep)) {
      runner.Finish(0);
      return figures;
    }

  // One more monster's share of the heap, after it has run a frame (its entries, tweens and
  // started components included).
  const long long bytesBefore = liveBytes.load();
  const long long allocationsBefore = allocations.load();
  dispeller::MonsterGenerate& generate = dispeller::MonsterGenerate::Instance();
  for (int i = 0; i < kProbeMonsters; ++i)
    generate.CreateAMonsterRandomByGenerateName(generate.nowGenerateName);
  runner.Frame(kStep);
  figures.bytesPerMonster = static_cast<double>(liveBytes.load() - bytesBefore) / kProbeMonsters;
  figures.allocationsPerMonster =
      static_cast<double>(allocations.load() - allocationsBefore) / kProbeMonsters;

  const long long frameAllocationsBefore = allocations.load();
  const auto start = std::chrono::steady_clock::now();
  for (long long frame = 1; frame < kMeasuredFrames; ++frame) runner.Frame(kStep);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  figures.secondsPerFrame = spent.count() / (kMeasuredFrames - 1);
  figures.allocationsPerFrame =
      static_cast<double>(allocations.load() - frameAllocationsBefore) / (kMeasuredFrames - 1);
  figures.liveMonsters = static_cast<double>(dispeller::MySceneManager::Instance()->monsters.size());
  figures.ok = true;
  runner.Finish(0);
  return figures;
}

void GameFrame(benchmark::State& state) {
  int channel[2];
  if (pipe(channel) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Figures figures = Measure(static_cast<int>(state.range(0)));
    const bool written = write(channel[1], &figures, sizeof(figures)) == sizeof(figures);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  Figures figures;
  const bool read = ::read(channel[0], &figures, sizeof(figures)) == sizeof(figures);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read || !figures.ok) {
    state.SkipWithError("the scenario did not reach its kill phase");
    return;
  }
  for (auto _ : state) state.SetIterationTime(figures.secondsPerFrame);
  state.counters["allocations_per_frame"] = figures.allocationsPerFrame;
  state.counters["bytes_per_live_monster"] = figures.bytesPerMonster;
  state.counters["allocations_per_live_monster"] = figures.allocationsPerMonster;
  state.counters["live_monsters"] = figures.liveMonsters;
}

}  // namespace

BENCHMARK(GameFrame)
    ->Arg(250)
    ->Arg(2048)
    ->Arg(20000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
