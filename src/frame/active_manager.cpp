/*
 * Runs joined functions lane by lane, once per pass. A join makes a numbered place, either a bare
 * record or an owner of a heap `Active`, and appends it to its lane, or to a tail buffer while
 * that lane is running. `RunPass` recycles earlier removals, steps the clock and hands each lane
 * to `TryDoActiveList`, which does the main run, the deferred removals and the tail sweeps.
 * Removal only flags a place; its `Active` moves through `removed_` and `recycling_` to `spare_`,
 * so a function can remove its own entry while it is still executing.
 */
#include "frame/active_manager.h"

#include <algorithm>
#include <charconv>

#include "frame/easy_logger.h"
#include "frame/time_manager.h"

namespace dispeller {
namespace {
// A plain pointer, so joining it to another literal needs a `std::string` on one side, as the log
// calls in `RunPass` do.
constexpr const char* kActionFailed = "没有执行行为：行为函数出错！";
// Removed records kept for reuse; more than a busy frame's worth is freed.
constexpr size_t kMaxSpareEntries = 4096;

// Keys are canonical decimal texts; anything else is no key of ours.
bool ParseKey(std::string_view key, uint64_t& number) {
  // Without the leading-zero test "007" would parse as 7 and match the entry whose key is "7"; "0"
  // itself stays valid.
  if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  // "12x" parses as 12 but stops before the x, and a number too large for 64 bits sets the error;
  // both are refused.
  return error == std::errc() && end == key.data() + key.size();
}

// The destructor lowers the count even when an exception leaves the pass; a count stuck above zero
// would make each later `RunPass` return at once.
struct PassDepth {
  int& depth;
  explicit PassDepth(int& d) : depth(d) { ++depth; }
  ~PassDepth() { --depth; }
};
}  // namespace

ActiveManager::ActiveManager() {
  // The other conditions start false, so an entry joined with one of them neither runs nor ends
  // until its flag is set.
  ConditionStates[static_cast<int>(Condition::none)] = true;
  NewKeyTime = TimeManager::time;
}

// Lanes and tail buffers hold their `Active`s as plain integers, which free nothing by themselves.
// Both calls move them into `removed_`, whose unique pointers delete them when the members are
// destroyed.
ActiveManager::~ActiveManager() {
  DestroyAllActive();
  ReleaseTail(tailActiveList1_);
  ReleaseTail(tailActiveList2_);
}

int ActiveManager::LaneIndex(ActiveType type) {
  int index = static_cast<int>(type);
  // An out-of-range type lands in lane 0, which keeps indexing of `lanes_` in bounds.
  return index >= 0 && index < kActiveTypeCount ? index : 0;
}

std::string ActiveManager::GenerateNewKey(uint64_t& number) {
  if (ActiveKey % 100 == 0) {
    EasyLogger::Log("ActiveKey: " + std::to_string(ActiveKey) + ", in " +
                    EasyLogger::FloatText(TimeManager::time - NewKeyTime) + "seconds.");
    NewKeyTime = TimeManager::time;
  }
  // Number and text must come from the same counter value: with `ActiveKey` at 5 the caller gets 5
  // and "5", and the counter moves to 6.
  number = static_cast<uint64_t>(ActiveKey);
  return std::to_string(ActiveKey++);
}

// A reused entry still carries its old key, timing and counters, so whoever calls this must set
// the fields it depends on, as `Join` and `Promote` do.
ActiveManager::Owned ActiveManager::NewEntry() const {
  if (spare_.empty()) return std::make_unique<Active>();
  Owned entry = std::move(spare_.back());
  spare_.pop_back();
  return entry;
}

ActiveManager::LaneEntry ActiveManager::PlaceOf(Owned entry) {
  LaneEntry place;
  // `number_` has to be set already, and is read here before `release` empties the pointer. From
  // then on the place is the sole owner, until `Detach`, `DestroyAllActive` or tail handling wraps
  // the pointer again.
  place.word = entry->number_ | LaneEntry::kGeneral;
  place.data = reinterpret_cast<uint64_t>(entry.release());
  return place;
}

std::string ActiveManager::JoinActive(std::function<void()> action, bool isContinued,
                                      ActiveType type, float delay, float loopInterval,
                                      int32_t loopCount, float duration, Condition condition,
                                      int32_t priority) {
  Owned entry = NewEntry();
  entry->action = std::move(action);
  // A null `task` is what makes `DoActive` call `action` instead.
  entry->task = nullptr;
  return Join(std::move(entry), isContinued, type, delay, loopInterval, loopCount, duration,
              condition, priority);
}

std::string ActiveManager::JoinPerFrameTask(ActiveTaskFunction task, uint64_t taskData, ActiveType type) {
  return JoinPerFrameTask(task, nullptr, taskData, type);
}

uint32_t ActiveManager::BatchNumber(ActiveBatchFunction batch) {
  if (!batch) return 0;
  auto it = std::find(batchRunners_.begin(), batchRunners_.end(), batch);
  // Runners are only ever appended, so a number stored in a place stays valid. The first runner
  // gets 1, and `RunBatch` subtracts that 1 again; 0 is left to mean no runner.
  if (it == batchRunners_.end()) it = batchRunners_.insert(it, batch);
  return static_cast<uint32_t>(it - batchRunners_.begin()) + 1;
}

std::string ActiveManager::JoinPerFrameTask(ActiveTaskFunction task, ActiveBatchFunction batch,
                                            uint64_t taskData, ActiveType type) {
  // A null task still yields a usable key: it becomes a general entry with an empty function,
  // whose call throws and is logged by `DoActive` on each run.
  if (!task) return JoinPerFrame(nullptr, type);
  uint64_t number = 0;
  std::string key = GenerateNewKey(number);
  LaneEntry place;
  // No flag bits are set, which marks the place as a live, awake record.
  place.word = number;
  place.task = task;
  place.data = taskData;
  place.joinTime = TimeManager::time;
  place.batch = BatchNumber(batch);
  const ActiveType lane = static_cast<ActiveType>(LaneIndex(type));
  // `none` in `ActivingState` means that no lane is running, so an entry of type `none` must not
  // be taken for one joined into a running lane.
  if (lane != ActiveType::none && lane == ActivingState) {
    tailActiveList_->push_back(place);
  } else {
    AddToLane(LaneIndex(lane), place);
  }
  return key;
}

std::string ActiveManager::Join(Owned entry, bool isContinued, ActiveType type, float delay,
                                float loopInterval, int32_t loopCount, float duration,
                                Condition condition, int32_t priority) {
  uint64_t number = 0;
  std::string key = GenerateNewKey(number);
  entry->key = key;
  entry->isActiving = true;
  entry->priority = priority;
  entry->isContinued = isContinued;
  entry->type = static_cast<ActiveType>(LaneIndex(type));
  entry->condition = condition;
  entry->delay = delay;
  entry->loopInterval = loopInterval;
  entry->loopCount = loopCount;
  entry->duration = duration;
  entry->joinTime = TimeManager::time;
  // Zero also means "has not run yet" to the delay branch of `TryDoActive`.
  entry->lastLoopTime = 0;
  entry->curLoopCount = 0;
  entry->onRemove = nullptr;
  entry->endedInTail_ = false;
  entry->number_ = number;
  if (entry->type != ActiveType::none && entry->type == ActivingState) {
    entry->place_ = Active::Place::Tail;
    tailActiveList_->push_back(PlaceOf(std::move(entry)));
  } else {
    entry->place_ = Active::Place::Lane;
    // The lane is read before the call because argument order is unspecified: `entry` could
    // already be moved from when its type is read.
    const int lane = LaneIndex(entry->type);
    AddToLane(lane, PlaceOf(std::move(entry)));
  }
  return key;
}

std::string ActiveManager::JoinPerFrame(std::function<void()> action, ActiveType type) {
  return JoinActive(std::move(action), true, type);
}
std::string ActiveManager::JoinTimedPerFrame(std::function<void()> action, ActiveType type,
                                             float duration) {
  return JoinActive(std::move(action), true, type, 0, 0, 0, duration);
}
std::string ActiveManager::JoinOneShot(std::function<void()> action, ActiveType type, float delay) {
  return JoinActive(std::move(action), false, type, delay);
}
std::string ActiveManager::JoinRepeating(std::function<void()> action, ActiveType type,
                                         float interval, int32_t count) {
  // The interval doubles as the delay. With interval 2 and count 3, joined at 10, it runs at the
  // first passes from 12, 14 and 16 on and is then removed; a late run pushes back the ones after
  // it. A count below 1 sets no limit, and an interval of 0 or less gives a single run.
  return JoinActive(std::move(action), false, type, interval, interval, count);
}
void ActiveManager::AddToLane(int lane, const LaneEntry& entry) {
  Lane& target = lanes_[lane];
  // Keys only grow within a run, so this holds unless the counter was set back while the lane
  // held entries (a run ended inside a pass, with entries still waiting in a tail buffer).
  if (!target.slots.empty() && entry.Number() <= target.slots.back().Number())
    target.ordered = false;
  target.slots.push_back(entry);
  ++target.live;
}

ActiveManager::Found ActiveManager::Find(uint64_t number) const {
  // A larger number would reach into the flag bits and cannot belong to an entry.
  if (number > LaneEntry::kNumberMask) return {};
  for (int i = 0; i < kActiveTypeCount; ++i) {
    Lane& lane = lanes_[i];
    // This also protects `front` and `back` below, since a lane with live entries has at least one
    // slot.
    if (lane.live == 0) continue;
    std::vector<LaneEntry>& slots = lane.slots;
    auto it = slots.end();
    // In an unordered lane a removed place may share its number with a live one, so the search has
    // to pass over removed places rather than stop at the first match.
    if (!lane.ordered) {
      it = std::find_if(slots.begin(), slots.end(), [number](const LaneEntry& entry) {
        return entry.Number() == number && !entry.IsRemoved();
      });
    } else if (number >= slots.front().Number() && number <= slots.back().Number()) {
      it = std::lower_bound(
          slots.begin(), slots.end(), number,
          [](const LaneEntry& entry, uint64_t wanted) { return entry.Number() < wanted; });
    }
    // The binary search may land on the next higher number or on a flagged place. The returned
    // pointer holds only until the lane's vector grows, is compacted or is cleared.
    if (it != slots.end() && it->Number() == number && !it->IsRemoved()) return {i, &*it};
  }
  return {};
}

ActiveManager::Found ActiveManager::Find(std::string_view key) const {
  uint64_t number = 0;
  return ParseKey(key, number) ? Find(number) : Found{};
}

// The entry keeps its key, lane position, join time and sleep state, and its zero timing fields
// make it run each pass as the record did. The change is permanent, and other pointers to the
// place stay valid because nothing moves.
Active* ActiveManager::Promote(const Found& found) const {
  LaneEntry& place = *found.place;
  if (!place.IsRecord()) return place.General();
  Owned entry = NewEntry();
  const uint64_t number = place.Number();
  entry->key = std::to_string(number);
  entry->isActiving = (place.word & LaneEntry::kAsleep) == 0;
  entry->priority = 0;
  entry->action = nullptr;
  entry->task = place.task;
  entry->taskData = place.data;
  entry->isContinued = true;
  entry->type = static_cast<ActiveType>(found.lane);
  entry->condition = Condition::none;
  entry->delay = entry->loopInterval = entry->duration = 0;
  entry->loopCount = entry->curLoopCount = 0;
  entry->joinTime = place.joinTime;
  entry->lastLoopTime = 0;
  entry->onRemove = nullptr;
  entry->endedInTail_ = false;
  entry->number_ = number;
  entry->place_ = Active::Place::Lane;
  // Sleep now lives in `isActiving`, so the asleep bit is dropped. `batch` may stay set: the
  // general bit alone keeps the place off the batch path.
  place.word = number | LaneEntry::kGeneral;
  place.task = nullptr;
  place.data = reinterpret_cast<uint64_t>(entry.release());
  return place.General();
}

ActiveManager::Owned ActiveManager::Detach(const Found& found) {
  LaneEntry& place = *found.place;
  --lanes_[found.lane].live;
  // The place is flagged, not erased, so a running loop keeps its indices, and the number stays in
  // it to keep the lane sorted for binary search.
  place.word |= LaneEntry::kRemoved;
  if (place.IsRecord()) return nullptr;
  Owned owned(place.General());
  place.data = 0;
  owned->place_ = Active::Place::Free;
  return owned;
}

void ActiveManager::Discard(Owned entry) {
  if (entry) removed_.push_back(std::move(entry));
}

void ActiveManager::RemoveNow(const Found& found) {
  // Out of the lane before onRemove runs, so an onRemove that removes the key again finds nothing.
  Owned owned = Detach(found);
  if (!owned) return;
  // `owned` keeps the entry alive through the callback. The callback may join entries and so
  // reallocate the lane, so `found.place` must not be used after it.
  CallOnRemove(*owned);
  Discard(std::move(owned));
}

void ActiveManager::CallOnRemove(Active& entry) {
  if (!entry.onRemove) return;
  try {
    entry.onRemove();
  } catch (...) {
    EasyLogger::LogErrorWithException(kActionFailed + entry.key);
  }
}

void ActiveManager::LogActionFailed(uint64_t number) {
  EasyLogger::LogErrorWithException(kActionFailed + std::to_string(number));
}

// Looking up a record turns it into an `Active` for good, which is why sleeping and waking go
// through `Find` instead. Don't keep the pointer beyond the entry's removal: the object is later
// reused under another key.
Active* ActiveManager::GetActive(std::string_view key) const {
  Found found = Find(key);
  return found ? Promote(found) : nullptr;
}

void ActiveManager::RemoveActive(std::string_view key) {
  if (key.empty()) return;
  Found found = Find(key);
  if (!found) return;
  if (static_cast<ActiveType>(found.lane) == ActivingState) {
    (isTailActivingState ? RemovingTailActiveList : RemovingActiveList).emplace_back(key);
    return;
  }
  RemoveNow(found);
}

void ActiveManager::RemoveActiveImmediate(std::string_view key) {
  Found found = Find(key);
  if (!found) {
    EasyLogger::Log("RemoveActiveImmediate 失败：" + std::string(key));
    return;
  }
  // Safe even in the running lane, because the flag makes the loop skip the place.
  RemoveNow(found);
}

void ActiveManager::SetActiveOnRemove(std::string_view key, std::function<void()> action) {
  if (Active* entry = GetActive(key)) entry->onRemove = std::move(action);
}

void ActiveManager::SleepActive(std::string_view key) {
  Found found = Find(key);
  if (!found) return;
  if (found.place->IsRecord())
    found.place->word |= LaneEntry::kAsleep;
  else
    found.place->General()->isActiving = false;
}

void ActiveManager::AwakeActive(std::string_view key) {
  Found found = Find(key);
  if (!found) return;
  if (found.place->IsRecord())
    found.place->word &= ~LaneEntry::kAsleep;
  else
    found.place->General()->isActiving = true;
}

void ActiveManager::StartUpdate() { TimeManager::Instance().StartUpdate(); }

void ActiveManager::OnGameEnd() {
  DestroyAllActive();
  ActiveKey = 0;
  ++runNumber_;
}

void ActiveManager::DestroyAllActive() {
  // A changed count stops a main run or batch before it reads the places cleared below.
  ++clears_;
  for (Lane& lane : lanes_) {
    for (LaneEntry& place : lane.slots)
      if (!place.IsRemoved() && !place.IsRecord()) {
        Owned entry(place.General());
        entry->place_ = Active::Place::Free;
        // Parked instead of deleted, since the caller may be a function owned by one of these
        // entries.
        removed_.push_back(std::move(entry));
      }
    lane.slots.clear();
    lane.live = 0;
    lane.ordered = true;
  }
}

void ActiveManager::ReleaseTail(std::vector<LaneEntry>& tail) {
  for (LaneEntry& place : tail)
    if (!place.IsRecord()) removed_.push_back(Owned(place.General()));
  tail.clear();
}

size_t ActiveManager::LaneCount(ActiveType type) const { return lanes_[LaneIndex(type)].live; }

std::string ActiveManager::GetAllActives() const {
  std::string text;
  for (int i = 0; i < kActiveTypeCount; ++i) {
    if (lanes_[i].live == 0) continue;
    text += ActiveTypeName(static_cast<ActiveType>(i));
    text += " : ";
    text += std::to_string(lanes_[i].live);
    text += ", ";
  }
  return text;
}

void ActiveManager::CalculateTrueProperty() {
  if (TruePropertyRefresh) TruePropertyRefresh();
}

void ActiveManager::RunPass() {
  if (passDepth_ > 0) return;  // a pass never starts inside another
  PassDepth depth(passDepth_);
  ++passCount_;

  // Records removed since the last pass are off every call stack now: release their functions
  // and keep the records for reuse. Releasing a capture may remove further entries; those wait
  // for the next pass.
  recycling_.swap(removed_);
  for (Owned& entry : recycling_) {
    entry->action = nullptr;
    entry->task = nullptr;
    entry->onRemove = nullptr;
    // Entries beyond the cap stay in `recycling_` and are freed by the `clear` below.
    if (spare_.size() < kMaxSpareEntries) spare_.push_back(std::move(entry));
  }
  recycling_.clear();

  if (TimeAction) {
    try {
      TimeAction();
    } catch (...) {
      EasyLogger::LogErrorWithException(std::string(kActionFailed) + "TimeAction");
    }
  }
  TryDoActiveList(ActiveType::Always);
  // On this return `ActivingState` stays `Always`, so joins to that lane and removals from it keep
  // being deferred until the next pass.
  if (!TimeManager::Instance().isUpdating) return;
  try {
    CalculateTrueProperty();
  } catch (...) {
    EasyLogger::LogErrorWithException(std::string(kActionFailed) + "CalculateTrueProperty");
  }
  for (ActiveType type : kActivePassOrder) TryDoActiveList(type);
  ActivingState = ActiveType::none;
}

void ActiveManager::Compact(Lane& lane) {
  std::erase_if(lane.slots, [](const LaneEntry& place) { return place.IsRemoved(); });
}

void ActiveManager::TryDoActiveList(ActiveType type) {
  ActivingState = type;
  const int laneIndex = LaneIndex(type);
  Lane& lane = lanes_[laneIndex];
  // Gaps are closed before the pointer to the places is taken; `Compact` keeps the remaining
  // order, which the binary search needs.
  if (lane.live < lane.slots.size()) Compact(lane);

  // Main run. Joins to this lane go to the tail buffer and removals are deferred or flag their
  // place, so the places stay where they are; only the end of a run (`DestroyAllActive`) may
  // empty the lane, which ends the loop.
  const LaneEntry* places = lane.slots.data();
  const size_t count = lane.slots.size();
  const uint64_t clears = clears_;
  for (size_t i = 0; i < count && clears == clears_;) {
    const LaneEntry& place = places[i];
    if (place.batch != 0 && place.word <= LaneEntry::kNumberMask) {
      // The runner may stop at its very first place, for example when the join time is ahead of
      // the clock. `TryDoPlace` then handles that place and the index still advances, so the loop
      // cannot stall.
      const size_t next = RunBatch(places, i, count, clears);
      if (next > i) {
        i = next;
        continue;
      }
    }
    TryDoPlace(place);
    ++i;
  }
  RemovingTailActiveList.clear();
  FlushRemovals(RemovingActiveList);

  // Tail sweeps: the buffers alternate, so entries joined during a sweep wait for the next one.
  isTailActivingState = true;
  for (int sweep = 1; !tailActiveList1_.empty() || !tailActiveList2_.empty(); ++sweep) {
    if (sweep > 1) EasyLogger::Log("执行末尾缓冲区，缓冲层数：" + std::to_string(sweep));
    bool odd = sweep % 2 == 1;
    std::vector<LaneEntry>& running = odd ? tailActiveList1_ : tailActiveList2_;
    // Switched before the flush and the run, so joins made by either go to the other buffer and
    // `running` never grows while it is walked. If A in the first buffer joins B, B runs in sweep
    // 2.
    tailActiveList_ = odd ? &tailActiveList2_ : &tailActiveList1_;
    FlushRemovals(RemovingTailActiveList);
    for (size_t i = 0; i < running.size(); ++i)
      TryDoPlace(running[i]);
    for (LaneEntry& place : running) {
      if (!place.IsRecord() && place.General()->endedInTail_) {
        Owned entry(place.General());
        entry->place_ = Active::Place::Free;
        Discard(std::move(entry));
      } else {
        // From here on the entry can be found by key, so a later `DeferRemoval` must no longer
        // treat it as a tail entry.
        if (!place.IsRecord()) place.General()->place_ = Active::Place::Lane;
        AddToLane(laneIndex, place);
      }
    }
    running.clear();
  }
  // The next run starts its sweeps with the first buffer, so new joins must collect there.
  tailActiveList_ = &tailActiveList1_;
  FlushRemovals(RemovingTailActiveList);
  isTailActivingState = false;
}

size_t ActiveManager::RunBatch(const LaneEntry* places, size_t first, size_t count,
                               uint64_t clears) {
  ActiveRecordRun run(*this, places, first, count, clears);
  batchRunners_[places[first].batch - 1](run);
  return run.next_;
}

void ActiveManager::FlushRemovals(std::vector<std::string>& keys) {
  // onRemove may defer further removals into the same list; the index loop takes them too.
  for (size_t i = 0; i < keys.size(); ++i) {
    // Moved out first: `onRemove` may append to `keys` and reallocate it, which would leave a view
    // of the element dangling.
    std::string key = std::move(keys[i]);
    RemoveActiveImmediate(key);
  }
  keys.clear();
}

// These run for every entry of every pass: inlined into the lane loop.
[[gnu::always_inline]] inline void ActiveManager::TryDoPlace(const LaneEntry& place) {
  // Copied because the task may empty or reallocate the storage behind `place`; the catch block
  // needs the number afterwards.
  const uint64_t word = place.word;
  if (word > LaneEntry::kNumberMask) [[unlikely]] {  // removed, an `Active`, or asleep
    if (word & LaneEntry::kRemoved) return;
    if (word & LaneEntry::kGeneral) {
      TryDoActive(*place.General());
      return;
    }
  }
  // A record runs on every pass from its join on: the general timing rules reduce to these.
  if (!ConditionStates[static_cast<int>(Condition::none)]) return;
  if (TimeManager::time - place.joinTime < 0) return;
  if (word & LaneEntry::kAsleep) [[unlikely]] return;
  try {
    place.task(place.data);
  } catch (...) {
    LogActionFailed(word & LaneEntry::kNumberMask);
  }
}

[[gnu::always_inline]] inline bool ActiveManager::TryDoActive(Active& entry) {
  int condition = static_cast<int>(entry.condition);
  if (condition < 0 || condition >= kConditionCount || !ConditionStates[condition]) return false;
  float now = TimeManager::time;
  if (now - entry.joinTime < entry.delay) return false;
  // The first run after a delay ignores the spacing. With delay 1 and interval 5, joined at 0, it
  // runs at 1 and next at 6.
  if (entry.delay > 0 && entry.lastLoopTime == 0) {
    entry.lastLoopTime = now;
    DoActive(entry);
    return true;
  }
  // Spacing applies to discrete repeating entries; continued entries with an interval are
  // spaced the same way.
  if (entry.loopInterval > 0 && now - entry.lastLoopTime < entry.loopInterval) return false;
  DoActive(entry);
  // The clock is read again because the action may have moved it. Writing to `entry` is still
  // valid if the action removed it, since removed entries are parked until a later pass.
  entry.lastLoopTime = TimeManager::time;
  return true;
}

[[gnu::always_inline]] inline void ActiveManager::DoActive(Active& entry) {
  // Sleep skips only the call. The rules below still apply, so a sleeping one-shot whose delay has
  // passed is removed without having run.
  if (entry.isActiving) {
    try {
      if (entry.task)
        entry.task(entry.taskData);
      else
        entry.action();
    } catch (...) {
      EasyLogger::LogErrorWithException(kActionFailed + entry.key);
    }
  }
  float now = TimeManager::time;
  bool remove;
  if (!entry.isContinued && entry.loopInterval <= 0) {
    remove = true;
  } else if (!entry.isContinued && entry.loopCount >= 1) {
    remove = ++entry.curLoopCount >= entry.loopCount;
  } else {
    // Duration counts from the end of the delay, and 0 means no limit. Joined at 10 with duration
    // 3, an entry run at 13 stays, since 3 is not more than 3; the next later run is its last.
    remove = entry.duration > 0 && now - (entry.joinTime + entry.delay) > entry.duration;
  }
  if (remove) DeferRemoval(entry);
}

// Only the key is queued, because the caller is still walking the places. A tail entry is not in a
// lane yet and can't be found by key, so a flag tells the sweep to keep it out.
void ActiveManager::DeferRemoval(Active& entry) {
  if (isTailActivingState) {
    RemovingTailActiveList.push_back(entry.key);
    if (entry.place_ == Active::Place::Tail) entry.endedInTail_ = true;
  } else {
    RemovingActiveList.push_back(entry.key);
  }
}

}  // namespace dispeller
