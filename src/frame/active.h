#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frame/active_type.h"

namespace dispeller {

class ActiveManager;

/// The function of a record entry: called with the entry's `taskData` (an index into packed data
/// of the lane's kind, with whatever check it needs that the record is still there).
using ActiveTaskFunction = void (*)(uint64_t taskData);

/// Runs a stretch of record entries of one function in one go (see
/// `ActiveManager::JoinPerFrameTask`): `ActiveRecordRun::ForEachPacked` hands it their data.
class ActiveRecordRun;
using ActiveBatchFunction = void (*)(ActiveRecordRun& run);

/// One scheduler entry: a function with its timing rules, in one lane. Times are game-clock
/// seconds. Made only by the scheduler's joins. A pointer from `GetActive` stays valid
/// until the next scheduler pass starts after the entry's removal; keep the key, not the pointer.
struct Active {
  std::string key;
  /// Awake: the function is called when the entry runs. Asleep: timing, counting and removal
  /// go on without the call.
  bool isActiving = true;
  /// Stored only; the run order does not depend on it.
  int32_t priority = 0;
  std::function<void()> action;
  /// A record entry runs `task(taskData)` instead of `action`: per-frame work of thousands of
  /// objects without a function object (and its captured references) for each. The scheduler
  /// keeps such an entry as a small record in its lane and makes an `Active` of it only when
  /// one is asked for (`GetActive`); its `lastLoopTime` counts from then on.
  ActiveTaskFunction task = nullptr;
  uint64_t taskData = 0;
  /// Continued (every pass) or discrete (once, or `loopCount` times).
  bool isContinued = false;
  ActiveType type = ActiveType::none;
  Condition condition = Condition::none;
  /// From joining to the first run.
  float delay = 0;
  /// Spacing of the runs; 0 for none.
  float loopInterval = 0;
  /// Runs of a discrete repeating entry.
  int32_t loopCount = 0;
  /// Lifetime from joining plus `delay`; 0 for unlimited.
  float duration = 0;
  /// Game clock when joined.
  float joinTime = 0;
  /// Game clock at the last run; 0 while the entry has not run.
  float lastLoopTime = 0;
  int32_t curLoopCount = 0;
  /// Called when the entry is removed by key (its own timing included), not at `OnGameEnd`.
  std::function<void()> onRemove;

 private:
  friend class ActiveManager;
  enum class Place : uint8_t { Free, Lane, Tail };
  Place place_ = Place::Free;
  bool endedInTail_ = false;  // its own timing ended it during a tail sweep; never merged
  uint64_t number_ = 0;       // the key as a number
};

}  // namespace dispeller
