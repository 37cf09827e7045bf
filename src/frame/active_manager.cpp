#include "frame/active_manager.h"

#include <charconv>

#include "frame/easy_logger.h"
#include "frame/time_manager.h"

namespace dispeller {
namespace {
constexpr const char* kActionFailed = "没有执行行为：行为函数出错！";
// Removed records kept for reuse; more than a busy frame's worth is freed.
constexpr size_t kMaxSpareEntries = 4096;

// Keys are canonical decimal texts; anything else is no key of ours.
bool ParseKey(std::string_view key, uint64_t& number) {
  if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  return error == std::errc() && end == key.data() + key.size();
}

struct PassDepth {
  int& depth;
  explicit PassDepth(int& d) : depth(d) { ++depth; }
  ~PassDepth() { --depth; }
};
}  // namespace

ActiveManager::ActiveManager() {
  ConditionStates[static_cast<int>(Condition::none)] = true;
  NewKeyTime = TimeManager::time;
  index_.reserve(1024);
}

ActiveManager::~ActiveManager() = default;

int ActiveManager::LaneIndex(ActiveType type) {
  int index = static_cast<int>(type);
  return index >= 0 && index < kActiveTypeCount ? index : 0;
}

std::string ActiveManager::GenerateNewKey(uint64_t& number) {
  if (ActiveKey % 100 == 0) {
    EasyLogger::Log("ActiveKey: " + std::to_string(ActiveKey) + ", in " +
                    EasyLogger::FloatText(TimeManager::time - NewKeyTime) + "seconds.");
    NewKeyTime = TimeManager::time;
  }
  number = static_cast<uint64_t>(ActiveKey);
  return std::to_string(ActiveKey++);
}

ActiveManager::Owned ActiveManager::NewEntry() {
  if (spare_.empty()) return std::make_unique<Active>();
  Owned entry = std::move(spare_.back());
  spare_.pop_back();
  return entry;
}

std::string ActiveManager::JoinActive(std::function<void()> action, bool isContinued,
                                      ActiveType type, float delay, float loopInterval,
                                      int32_t loopCount, float duration, Condition condition,
                                      int32_t priority) {
  Owned entry = NewEntry();
  entry->action = std::move(action);
  entry->task = nullptr;
  return Join(std::move(entry), isContinued, type, delay, loopInterval, loopCount, duration,
              condition, priority);
}

std::string ActiveManager::JoinPerFrameTask(ActiveTaskFunction task, uint64_t taskData, ActiveType type) {
  Owned entry = NewEntry();
  entry->action = nullptr;
  entry->task = task;
  entry->taskData = taskData;
  return Join(std::move(entry), true, type, 0, 0, 0, 0, Condition::none, 0);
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
  entry->lastLoopTime = 0;
  entry->curLoopCount = 0;
  entry->onRemove = nullptr;
  entry->endedInTail_ = false;
  entry->number_ = number;
  if (entry->type != ActiveType::none && entry->type == ActivingState) {
    entry->place_ = Active::Place::Tail;
    tailActiveList_->push_back(std::move(entry));
  } else {
    AddToLane(std::move(entry));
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
  return JoinActive(std::move(action), false, type, interval, interval, count);
}

void ActiveManager::AddToLane(Owned entry) {
  Lane& lane = lanes_[LaneIndex(entry->type)];
  entry->place_ = Active::Place::Lane;
  entry->slot_ = static_cast<uint32_t>(lane.slots.size());
  index_.insert_or_assign(entry->number_, entry.get());
  lane.slots.push_back(std::move(entry));
  ++lane.live;
}

ActiveManager::Owned ActiveManager::Detach(Active& entry) {
  Lane& lane = lanes_[LaneIndex(entry.type)];
  Owned owned = std::move(lane.slots[entry.slot_]);
  --lane.live;
  index_.erase(entry.number_);
  entry.place_ = Active::Place::Free;
  return owned;
}

void ActiveManager::Discard(Owned entry) { removed_.push_back(std::move(entry)); }

void ActiveManager::CallOnRemove(Active& entry) {
  if (!entry.onRemove) return;
  try {
    entry.onRemove();
  } catch (...) {
    EasyLogger::LogErrorWithException(kActionFailed + entry.key);
  }
}

Active* ActiveManager::GetActive(std::string_view key) const {
  uint64_t number = 0;
  if (!ParseKey(key, number)) return nullptr;
  auto it = index_.find(number);
  return it != index_.end() && it->second->key == key ? it->second : nullptr;
}

void ActiveManager::RemoveActive(std::string_view key) {
  if (key.empty()) return;
  Active* entry = GetActive(key);
  if (!entry) return;
  if (entry->type == ActivingState) {
    (isTailActivingState ? RemovingTailActiveList : RemovingActiveList).emplace_back(key);
    return;
  }
  // Out of the lane before onRemove runs, so an onRemove that removes the key again finds nothing.
  Owned owned = Detach(*entry);
  CallOnRemove(*owned);
  Discard(std::move(owned));
}

void ActiveManager::RemoveActiveImmediate(std::string_view key) {
  Active* entry = GetActive(key);
  if (!entry) {
    EasyLogger::Log("RemoveActiveImmediate 失败：" + std::string(key));
    return;
  }
  Owned owned = Detach(*entry);
  CallOnRemove(*owned);
  Discard(std::move(owned));
}

void ActiveManager::SetActiveOnRemove(std::string_view key, std::function<void()> action) {
  if (Active* entry = GetActive(key)) entry->onRemove = std::move(action);
}

void ActiveManager::SleepActive(std::string_view key) {
  if (Active* entry = GetActive(key)) entry->isActiving = false;
}

void ActiveManager::AwakeActive(std::string_view key) {
  if (Active* entry = GetActive(key)) entry->isActiving = true;
}

void ActiveManager::StartUpdate() { TimeManager::Instance().StartUpdate(); }

void ActiveManager::OnGameEnd() {
  DestroyAllActive();
  ActiveKey = 0;
  ++runNumber_;
}

void ActiveManager::DestroyAllActive() {
  for (Lane& lane : lanes_) {
    for (Owned& entry : lane.slots)
      if (entry) {
        entry->place_ = Active::Place::Free;
        removed_.push_back(std::move(entry));
      }
    lane.slots.clear();
    lane.live = 0;
  }
  index_.clear();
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
  size_t write = 0;
  for (size_t read = 0; read < lane.slots.size(); ++read) {
    if (!lane.slots[read]) continue;
    if (write != read) lane.slots[write] = std::move(lane.slots[read]);
    lane.slots[write]->slot_ = static_cast<uint32_t>(write);
    ++write;
  }
  lane.slots.resize(write);
}

int ActiveManager::TryDoActiveList(ActiveType type) {
  ActivingState = type;
  Lane& lane = lanes_[LaneIndex(type)];
  if (lane.live < lane.slots.size()) Compact(lane);
  int ran = 0;

  // Main run. Joins to this lane go to the tail buffer and removals are deferred, so the slot
  // list only ever loses entries here (a slot turns null), which the index loop tolerates.
  for (size_t i = 0; i < lane.slots.size(); ++i) {
    Active* entry = lane.slots[i].get();
    if (entry && TryDoActive(*entry)) ++ran;
  }
  RemovingTailActiveList.clear();
  FlushRemovals(RemovingActiveList);

  // Tail sweeps: the buffers alternate, so entries joined during a sweep wait for the next one.
  isTailActivingState = true;
  for (int sweep = 1; !tailActiveList1_.empty() || !tailActiveList2_.empty(); ++sweep) {
    if (sweep > 1) EasyLogger::Log("执行末尾缓冲区，缓冲层数：" + std::to_string(sweep));
    bool odd = sweep % 2 == 1;
    std::vector<Owned>& running = odd ? tailActiveList1_ : tailActiveList2_;
    tailActiveList_ = odd ? &tailActiveList2_ : &tailActiveList1_;
    FlushRemovals(RemovingTailActiveList);
    for (size_t i = 0; i < running.size(); ++i)
      if (TryDoActive(*running[i])) ++ran;
    for (Owned& entry : running) {
      if (entry->endedInTail_) {
        entry->place_ = Active::Place::Free;
        Discard(std::move(entry));
      } else {
        AddToLane(std::move(entry));
      }
    }
    running.clear();
  }
  tailActiveList_ = &tailActiveList1_;
  FlushRemovals(RemovingTailActiveList);
  isTailActivingState = false;
  return ran;
}

void ActiveManager::FlushRemovals(std::vector<std::string>& keys) {
  // onRemove may defer further removals into the same list; the index loop takes them too.
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string key = std::move(keys[i]);
    RemoveActiveImmediate(key);
  }
  keys.clear();
}

// Both run for every entry of every pass: inlined into the lane loop.
[[gnu::always_inline]] inline bool ActiveManager::TryDoActive(Active& entry) {
  int condition = static_cast<int>(entry.condition);
  if (condition < 0 || condition >= kConditionCount || !ConditionStates[condition]) return false;
  float now = TimeManager::time;
  if (now - entry.joinTime < entry.delay) return false;
  if (entry.delay > 0 && entry.lastLoopTime == 0) {
    entry.lastLoopTime = now;
    DoActive(entry);
    return true;
  }
  // Spacing applies to discrete repeating entries; continued entries with an interval are
  // spaced the same way.
  if (entry.loopInterval > 0 && now - entry.lastLoopTime < entry.loopInterval) return false;
  DoActive(entry);
  entry.lastLoopTime = TimeManager::time;
  return true;
}

[[gnu::always_inline]] inline void ActiveManager::DoActive(Active& entry) {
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
    remove = entry.duration > 0 && now - (entry.joinTime + entry.delay) > entry.duration;
  }
  if (remove) DeferRemoval(entry);
}

void ActiveManager::DeferRemoval(Active& entry) {
  if (isTailActivingState) {
    RemovingTailActiveList.push_back(entry.key);
    if (entry.place_ == Active::Place::Tail) entry.endedInTail_ = true;
  } else {
    RemovingActiveList.push_back(entry.key);
  }
}

}  // namespace dispeller
