#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace dispeller {

/// The benchmark scenario of `--bench N`: chapter 1 started straight from the home screen, the
/// hero standing unhurt at the origin, at least N live monsters (topped up at the start of every
/// frame through the spawner's own edge placement), and the cost of each frame's logic measured.
///
/// A frame's logic is one call of `engine::FrameLoop::Step`: the top-up (queued for the frame's
/// main-thread work), the scheduler pass (`dispeller::ActiveManager::RunPass`, called from its
/// component's update), the frame-loop registry's passes, every component update, tweens,
/// routines, late updates and end-of-frame work. Drawing and input pumping are outside it, so a
/// profiler that counts that one function sees the logic alone.
///
/// No view pauses the measured frames: the hero gathers experience but never levels up, opens
/// no chest, cannot be hurt, and the frames end before the chapter does.
///
/// The hero is kept unhurt by taking its "GetHurt" listener off the event bus once it exists:
/// monsters still run their contact checks and send the event; nobody takes the damage.
class BenchRunner {
 public:
  /// The most live monsters the scenario keeps: far beyond any chapter's horde, and small enough
  /// that the top-up and the battlefield's lists stay within memory.
  static constexpr int kMaxMonsters = 20000;
  /// Frames measured when `--frames` is not given.
  static constexpr long long kDefaultFrames = 600;
  /// The median is taken over the last this many measured frames.
  static constexpr size_t kMedianWindow = 300;
  /// Engine seconds the scenario may take to reach a running chapter before it gives up.
  static constexpr double kStartTimeout = 30;
  /// Game seconds the measured frames must stay under: chapter 1 is won (and the clock paused)
  /// after 300 s.
  static constexpr double kLastMeasuredSecond = 290;

  /// `monsters` live monsters, `frames` measured frames after the level is running.
  BenchRunner(int monsters, long long frames);
  ~BenchRunner();
  BenchRunner(const BenchRunner&) = delete;
  BenchRunner& operator=(const BenchRunner&) = delete;

  /// Why `frames` frames at `fps` cannot be measured in chapter 1 (empty when they can).
  static std::string CheckFrames(long long frames, int fps);

  /// One frame: starts chapter 1 once the home screen is up, tops up the monsters once the
  /// level runs, then runs the frame's logic (timed while the level runs).
  void Step(float deltaTime);
  /// Every frame measured, or the scenario could not start.
  bool Done() const { return failed_ || measured() >= frames_; }
  /// Frames measured so far (the level runs from the first of them on).
  long long MeasuredFrames() const { return measured(); }
  /// Prints the figures (or why there are none) to `out`; false when nothing was measured.
  bool Report(std::ostream& out) const;

 private:
  enum class Phase { Booting, Starting, Running };

  void TopUp();
  void MakeHeroUnhurt();
  void KeepViewsClosed();
  long long measured() const { return static_cast<long long>(nanoseconds_.size()); }
  bool OpenInstructionCounter();

  int monsters_;
  long long frames_;
  Phase phase_ = Phase::Booting;
  bool failed_ = false;
  std::string failure_;
  double startTime_ = 0;
  std::vector<int64_t> nanoseconds_;
  std::vector<int64_t> instructions_;
  std::vector<int64_t> liveMonsters_;
  int counterFd_ = -1;
  std::string counterProblem_;
};

}  // namespace dispeller
