#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/active.h"
#include "frame/active_type.h"
#include "frame/singleton_mono.h"
#include "frame/time_manager.h"

namespace dispeller {

/// The action scheduler through which all gameplay runs. Gameplay objects join functions with
/// timing rules into one of twenty lanes and keep the returned key to remove, sleep or wake the
/// entry. Once per frame (`RunPass`, from `Update`) the scheduler steps the game clock, runs lane
/// `Always`, and, only while the clock runs, refreshes the hero and runs the other lanes in
/// `kActivePassOrder`.
///
/// Lanes are never reshaped while they are iterated: an entry joined into the running lane goes
/// to a tail buffer, tried in the tail sweeps after the lane's main run and merged into the lane
/// unless its timing ended it there; removals of the running lane's entries are deferred to the
/// end of the main run or of the sweep. Every other lane is changed at once.
class ActiveManager : public SingletonMono<ActiveManager> {
 public:
  ActiveManager();
  ~ActiveManager() override;

  /// Next key number; keys are its decimal text, "0", "1", ... per run.
  int64_t ActiveKey = 0;
  /// The game clock's step (`TimeManager::timeUpdate`), set when a chapter starts.
  std::function<void()> TimeAction;
  /// Only `none` is true.
  std::array<bool, kConditionCount> ConditionStates{};
  /// The lane being run; `none` after a complete pass, `Always` after a pass that stopped there.
  ActiveType ActivingState = ActiveType::none;
  bool isTailActivingState = false;
  /// Removals deferred during a lane's main run, and during its tail sweeps.
  std::vector<std::string> RemovingActiveList;
  std::vector<std::string> RemovingTailActiveList;
  /// Game clock at the last key-rate log line.
  float NewKeyTime = 0;

  /// Refreshes the hero before the lanes run (its `MaxHPUp` and `MoveSpeedUp` from the run's
  /// experience manager); installed at boot, it reaches the running level's hero.
  static inline std::function<void()> TruePropertyRefresh;

  /// Adds an entry and returns its key. Joined into the running lane, it waits in a tail buffer
  /// (not found by `GetActive`) until that lane's tail sweep.
  std::string JoinActive(std::function<void()> action, bool isContinued, ActiveType type,
                         float delay = 0, float loopInterval = 0, int32_t loopCount = 0,
                         float duration = 0, Condition condition = Condition::none,
                         int32_t priority = 0);
  /// Shorthands. Per-frame: every running pass until removed.
  std::string JoinPerFrame(std::function<void()> action, ActiveType type);
  /// Every running pass; removed after the first run more than `duration` s after joining.
  std::string JoinTimedPerFrame(std::function<void()> action, ActiveType type, float duration);
  /// A per-frame record entry: `task(taskData)` on every running pass until removed. Keys,
  /// lanes and run order are those of any other entry.
  std::string JoinPerFrameTask(ActiveTaskFunction task, uint64_t taskData, ActiveType type);
  /// The same, with `batch` running a stretch of consecutive entries of `task` in one call:
  /// it must do for each entry `ActiveRecordRun::ForEachPacked` gives exactly what `task` would
  /// (the lane runs the rest, and `task` is what a turned entry from `GetActive` calls).
  std::string JoinPerFrameTask(ActiveTaskFunction task, ActiveBatchFunction batch,
                               uint64_t taskData, ActiveType type);
  /// Once, at the first pass at least `delay` s after joining.
  std::string JoinOneShot(std::function<void()> action, ActiveType type, float delay);
  /// `count` runs: the first `interval` s after joining, then each `interval` s after the last.
  std::string JoinRepeating(std::function<void()> action, ActiveType type, float interval,
                            int32_t count);

  /// Removes an entry held by a lane and calls its `onRemove`; deferred while its lane runs.
  /// An empty or unknown key does nothing.
  void RemoveActive(std::string_view key);
  /// Removes now and calls `onRemove`; an unknown key logs "RemoveActiveImmediate 失败：" + key.
  void RemoveActiveImmediate(std::string_view key);
  void SetActiveOnRemove(std::string_view key, std::function<void()> action);
  void SleepActive(std::string_view key);
  void AwakeActive(std::string_view key);
  /// The entry held by a lane under `key`, or null (tail buffers are not searched).
  Active* GetActive(std::string_view key) const;

  /// Starts the game clock (`TimeManager::StartUpdate`), which then runs the full pass.
  void StartUpdate();
  void AddTimeUpdate(std::function<void()> action) { TimeAction = std::move(action); }
  /// End of a run: every lane emptied without `onRemove`, keys restart at "0".
  void OnGameEnd();
  /// Counts the runs (`OnGameEnd` calls): a key is only meaningful in the run it was made in,
  /// since the next run hands out the same texts again (`ActiveHandle` relies on this).
  uint64_t RunNumber() const { return runNumber_; }
  void DestroyAllActive();
  /// "Create : 2, Skill : 14, LateDo : 3, " — lanes with entries, in enumeration order.
  std::string GetAllActives() const;
  /// The hero refresh before the lanes (through `TruePropertyRefresh`).
  void CalculateTrueProperty();

  /// One scheduler pass: the whole frame's gameplay runs inside this call.
  void RunPass();
  /// Entries a lane holds (tail buffers not counted).
  size_t LaneCount(ActiveType type) const;
  /// Passes started so far (each call of `RunPass` that is not nested in another).
  uint64_t PassCount() const { return passCount_; }

  void Update() override { RunPass(); }
  void OnDestroy() override { DestroyAllActive(); }

 private:
  using Owned = std::unique_ptr<Active>;
  /// One place in a lane or a tail buffer. A record entry lives here whole (its function, data,
  /// join time and sleep flag); any other entry is an `Active` this place owns. A key is found
  /// by a binary search of each lane, since joins append and keys only grow within a run.
  struct LaneEntry {
    static constexpr uint64_t kRemoved = uint64_t{1} << 63;
    static constexpr uint64_t kGeneral = uint64_t{1} << 62;  // the place owns an `Active`
    static constexpr uint64_t kAsleep = uint64_t{1} << 61;   // a record's sleep
    static constexpr uint64_t kNumberMask = kAsleep - 1;
    uint64_t word = 0;                 // key number and the flags above
    ActiveTaskFunction task = nullptr;  // a record's function
    uint64_t data = 0;                 // a record's `taskData`, or the owned `Active*`
    float joinTime = 0;                // a record's join time
    uint32_t batch = 0;                // a record's batch runner: 1 + its index, or 0 for none

    uint64_t Number() const { return word & kNumberMask; }
    bool IsRemoved() const { return (word & kRemoved) != 0; }
    bool IsRecord() const { return (word & kGeneral) == 0; }
    Active* General() const { return reinterpret_cast<Active*>(data); }
  };
  struct Lane {
    std::vector<LaneEntry> slots;  // join order; flagged where an entry was removed
    size_t live = 0;
    bool ordered = true;  // join order is key order (else keys are found by a linear search)
  };

  std::string GenerateNewKey(uint64_t& number);
  /// Fills a new entry's common fields and puts it into its lane or the tail buffer.
  std::string Join(Owned entry, bool isContinued, ActiveType type, float delay,
                   float loopInterval, int32_t loopCount, float duration, Condition condition,
                   int32_t priority);
  /// Runs one lane with its tail sweeps.
  void TryDoActiveList(ActiveType type);
  bool TryDoActive(Active& entry);
  /// Runs a lane or tail place, a record or an `Active`.
  void TryDoPlace(const LaneEntry& entry);
  /// Runs the lane's places from `first` on through the batch runner of the record there, for
  /// as long as they are awake records of its function; returns the first place it left.
  size_t RunBatch(const LaneEntry* places, size_t first, size_t count, uint64_t clears);
  uint32_t BatchNumber(ActiveBatchFunction batch);
  void DoActive(Active& entry);
  void DeferRemoval(Active& entry);
  void FlushRemovals(std::vector<std::string>& keys);
  /// A live lane entry: its lane and its place there.
  struct Found {
    int lane = 0;
    LaneEntry* place = nullptr;
    explicit operator bool() const { return place != nullptr; }
  };
  Found Find(uint64_t number) const;
  Found Find(std::string_view key) const;
  /// Turns a record into an `Active` in place, for callers that need the entry itself.
  Active* Promote(const Found& found) const;
  /// Takes the entry out of its lane (flagged; the lane closes the gap before its next run).
  /// Returns the `Active` it owned, if any, which `Discard` parks until the next pass.
  Owned Detach(const Found& found);
  void Discard(Owned entry);
  /// Removes now, with `onRemove`.
  void RemoveNow(const Found& found);
  void AddToLane(int lane, const LaneEntry& entry);
  /// Parks a tail buffer's `Active`s for freeing (the scheduler's end).
  void ReleaseTail(std::vector<LaneEntry>& tail);
  void Compact(Lane& lane);
  void CallOnRemove(Active& entry);
  void LogActionFailed(uint64_t number);
  Owned NewEntry() const;
  static LaneEntry PlaceOf(Owned entry);
  static int LaneIndex(ActiveType type);

  /// Mutable for `GetActive`, which may turn a record into an `Active` in place.
  mutable std::array<Lane, kActiveTypeCount> lanes_;
  std::vector<ActiveBatchFunction> batchRunners_;
  std::vector<LaneEntry> tailActiveList1_;
  std::vector<LaneEntry> tailActiveList2_;
  std::vector<LaneEntry>* tailActiveList_ = &tailActiveList1_;
  /// Removed entries: kept until the next pass starts, since a removed entry's own function may
  /// still be on the call stack; then their functions are released and the records reused.
  std::vector<Owned> removed_;
  std::vector<Owned> recycling_;
  mutable std::vector<Owned> spare_;
  uint64_t clears_ = 0;  // `DestroyAllActive` calls, which may empty a running lane
  int passDepth_ = 0;
  uint64_t passCount_ = 0;
  uint64_t runNumber_ = 0;

  friend class ActiveRecordRun;
};

/// The stretch of a lane a batch runner walks: `ForEachPacked` calls the step for each place
/// while that place is an awake record of the runner's function that runs now, with the checks
/// the lane makes before each entry (a run not ended, the entry not removed, asleep or turned
/// into an `Active`). At the first place that fails them it returns, and the lane goes on from
/// there; so each step may change the lane as any entry may.
class ActiveRecordRun {
 public:
  /// `step(taskData)` for each place of the stretch. The step says whether it ran anything
  /// besides its own packed data: it returns true after such code (or throws; a throw is logged
  /// with the entry's key as the lane logs any entry, and the stretch goes on). Only such code
  /// can end the run, change the condition or move the game clock, so the lane's state is read
  /// again only after it.
  template <class Step>
  [[gnu::always_inline]] void ForEachPacked(Step&& step) {
    using Place = ActiveManager::LaneEntry;
    ActiveManager& manager = manager_;
    const Place* place = places_ + next_;
    const Place* const end = places_ + count_;
    const uint64_t clears = clears_;
    const ActiveTaskFunction task = task_;
    auto open = [&] {
      return manager.clears_ == clears &&
             manager.ConditionStates[static_cast<int>(Condition::none)];
    };
    float now = TimeManager::time;
    if (open()) {
      for (; place < end; ++place) {
        const uint64_t word = place->word;
        if (word > Place::kNumberMask || place->task != task) break;
        // `now - joinTime < 0`, as the lane tests it, for every pair of floats.
        if (place->joinTime > now) break;
        bool ranOther = true;
        try {
          ranOther = step(place->data);
        } catch (...) {
          manager.LogActionFailed(word);
        }
        if (ranOther) {
          if (!open()) {
            ++place;
            break;
          }
          now = TimeManager::time;
        }
      }
    }
    next_ = static_cast<size_t>(place - places_);
  }

 private:
  friend class ActiveManager;
  ActiveRecordRun(ActiveManager& manager, const ActiveManager::LaneEntry* places, size_t first,
                  size_t count, uint64_t clears)
      : manager_(manager), places_(places), next_(first), count_(count), clears_(clears),
        task_(places[first].task) {}

  ActiveManager& manager_;
  const ActiveManager::LaneEntry* places_;
  size_t next_;
  size_t count_;
  uint64_t clears_;
  ActiveTaskFunction task_;
};

}  // namespace dispeller
