#include "app/bench_runner.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>

#include "battlefield/charactor.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/monster_generate.h"
#include "battlefield/my_scene_manager.h"
#include "flow/game_manager.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/time.h"
#include "view/ui_manager.h"
#include "weapons/equipment_factory.h"
#include "weapons/equipment_manager.h"
#include "weapons/equipment_type.h"

namespace dispeller {

namespace {

constexpr int kChapter = 1;

int64_t Median(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  const int64_t upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  const int64_t lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return lower + (upper - lower) / 2;
}

// The fixed loadout: six weapons across the four families, each at level 4. The Wipe is the
// starting weapon; the others join the way a level-up choice adds them.
constexpr int32_t kLoadoutLevel = 4;
constexpr std::array<EquipmentType, 6> kLoadout = {EquipmentType::Wipe,   EquipmentType::Knife,
                                                   EquipmentType::Axe,    EquipmentType::Garlic,
                                                   EquipmentType::Thunder,
                                                   EquipmentType::FlameSword};

void EquipLoadout() {
  EquipmentManager& roster = EquipmentManager::Instance();
  for (EquipmentType type : kLoadout) {
    if (!EquipmentFactory::IsRegistered(type, false)) {
      EasyLogger::Log("bench: weapon " + EquipmentTypeName(type) +
                      " has no slot yet; left out of the loadout");
      continue;
    }
    // Each upgrade adds one level; a weapon that cannot be added stays at 0 and stops the loop.
    for (int32_t level = roster.GetEquipmentLevel(type); level < kLoadoutLevel;) {
      roster.UpgradeEquipment(type);
      const int32_t now = roster.GetEquipmentLevel(type);
      if (now <= level) break;
      level = now;
    }
  }
}

std::vector<int64_t> LastWindow(const std::vector<int64_t>& values, size_t window) {
  const size_t from = values.size() > window ? values.size() - window : 0;
  return {values.begin() + static_cast<std::ptrdiff_t>(from), values.end()};
}

}  // namespace

BenchRunner::BenchRunner(int monsters, long long frames) : monsters_(monsters), frames_(frames) {
  OpenInstructionCounter();
}

BenchRunner::~BenchRunner() {
  if (counterFd_ >= 0) close(counterFd_);
}

std::string BenchRunner::CheckFrames(long long frames, int fps) {
  const auto limit = static_cast<long long>(kLastMeasuredSecond * fps);
  if (frames <= limit) return {};
  return "--bench: --frames " + std::to_string(frames) + " at --fps " + std::to_string(fps) +
         " would run past the end of chapter 1 (300 s of game time); use at most " +
         std::to_string(limit) + " frames";
}

bool BenchRunner::OpenInstructionCounter() {
  perf_event_attr attr{};
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof(attr);
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.disabled = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  const long fd = syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0);
  if (fd < 0) {
    counterProblem_ = std::string("perf_event_open: ") + std::strerror(errno);
    return false;
  }
  counterFd_ = static_cast<int>(fd);
  return true;
}

void BenchRunner::Step(float deltaTime) {
  switch (phase_) {
    case Phase::Booting:
      // The bootstrap has finished once the home screen is open; the chapter starts from there
      // the way the start button starts it, without the home screen staying underneath.
      if (UIManager::Instance().GetView("MainView") && GameManager::Instance()) {
        UIManager::Instance().CloseView("MainView");
        GameManager::Instance()->StartGame(kChapter);
        phase_ = Phase::Starting;
        startTime_ = engine::Time::time;
      }
      break;
    case Phase::Starting: {
      MySceneManager* scene = MySceneManager::Instance();
      if (scene && scene->charactor && TimeManager::Instance().isUpdating) {
        MakeHeroUnhurt();
        KeepViewsClosed();
        EquipLoadout();
        phase_ = Phase::Running;
      } else if (engine::Time::time - startTime_ > kStartTimeout) {
        failed_ = true;
        failure_ = "chapter 1 did not start (no hero or no running game clock); see the log";
      }
      break;
    }
    case Phase::Running:
      break;
  }

  if (phase_ != Phase::Running) {
    engine::FrameLoop::Step(deltaTime);
    return;
  }

  // The top-up runs first thing inside the measured frame (the main-thread queue is drained
  // at its start), so replacing the frame's kills is part of the frame's cost.
  platform::MainThreadDispatcher::Instance().Enqueue([this] {
    TopUp();
    liveMonsters_.push_back(static_cast<int64_t>(MySceneManager::Instance()->monsters.size()));
  });
  if (counterFd_ >= 0) {
    ioctl(counterFd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(counterFd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  const auto start = std::chrono::steady_clock::now();
  engine::FrameLoop::Step(deltaTime);
  const auto end = std::chrono::steady_clock::now();
  if (counterFd_ >= 0) {
    ioctl(counterFd_, PERF_EVENT_IOC_DISABLE, 0);
    uint64_t count = 0;
    if (read(counterFd_, &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count)))
      instructions_.push_back(static_cast<int64_t>(count));
  }
  nanoseconds_.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
}

void BenchRunner::MakeHeroUnhurt() {
  Charactor* hero = MySceneManager::Instance()->charactor.get();
  if (hero) hero->getHurtListener.Cancel();
}

void BenchRunner::KeepViewsClosed() {
  // The hero still gathers experience, but with the run's "LevelUp" listener off the bus no
  // level-up choice opens; asleep, the chest pass keeps its lane place and opens no chest view.
  GamingDataManager& data = GamingDataManager::Instance();
  data.levelUplistener.Cancel();
  if (Charactor* hero = MySceneManager::Instance()->charactor.get()) hero->chestFunc.Sleep();
}

void BenchRunner::TopUp() {
  MySceneManager* scene = MySceneManager::Instance();
  MonsterGenerate& generate = MonsterGenerate::Instance();
  while (static_cast<int>(scene->monsters.size()) < monsters_) {
    // A monster that cannot be made (missing row or template) would otherwise loop forever.
    if (!generate.CreateAMonsterRandomByGenerateName(generate.nowGenerateName)) {
      failed_ = true;
      failure_ = "no monster could be made for \"" + generate.nowGenerateName + "\"; see the log";
      return;
    }
  }
}

bool BenchRunner::Report(std::ostream& out) const {
  if (nanoseconds_.empty()) {
    out << "bench: nothing measured: " << (failure_.empty() ? "the run ended first" : failure_)
        << "\n";
    return false;
  }
  const std::vector<int64_t> window = LastWindow(nanoseconds_, kMedianWindow);
  const std::vector<int64_t> live = LastWindow(liveMonsters_, kMedianWindow);
  out << "bench: chapter " << kChapter << ", " << monsters_ << " monsters kept live (median "
      << Median(live) << " live), " << window.size() << " of " << nanoseconds_.size()
      << " measured frames in the median\n";
  out << "bench: frame logic (engine::FrameLoop::Step) median " << Median(window) << " ns, worst "
      << *std::max_element(window.begin(), window.end()) << " ns\n";
  if (!instructions_.empty()) {
    const std::vector<int64_t> counted = LastWindow(instructions_, kMedianWindow);
    out << "bench: frame logic median " << Median(counted) << " instructions, worst "
        << *std::max_element(counted.begin(), counted.end()) << " instructions\n";
  }
  else
    out << "bench: instructions not counted (" << counterProblem_ << ")\n";
  if (failed_) out << "bench: stopped early: " << failure_ << "\n";
  return true;
}

}  // namespace dispeller
