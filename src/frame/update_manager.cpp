#include "frame/update_manager.h"

#include <algorithm>

#include "frame/easy_logger.h"
#include "platform/engine/time.h"

namespace dispeller {

UpdateManager::UpdateManager() { AddFrameCounter(); }

void UpdateManager::AddFrameCounter() {
  AddUpdateFunc([this] { ++FrameTimeCount; });
}

void UpdateManager::Register(Table& table, std::string key, Func func) {
  (table.running ? table.pending : table.funcs).push_back(Slot{std::move(key), std::move(func)});
}

std::string UpdateManager::AddUpdateFunc(Func func) {
  std::string key = NextKey();
  Register(update_, key, std::move(func));
  return key;
}

std::string UpdateManager::AddLateUpdateFunc(Func func) {
  std::string key = NextKey();
  Register(late_, key, std::move(func));
  return key;
}

bool UpdateManager::RemoveRegistered(Table& table, std::string_view key) {
  // Tables hold tens of functions; a linear search beats keeping an index in step.
  auto it = std::find_if(table.funcs.begin(), table.funcs.end(),
                         [&](const Slot& s) { return !s.invalid && s.key == key; });
  if (it == table.funcs.end()) return false;
  if (table.running) {
    it->invalid = true;
    ++table.invalidCount;
  } else {
    table.funcs.erase(it);
  }
  return true;
}

bool UpdateManager::RemovePending(Table& table, std::string_view key) {
  auto it = std::find_if(table.pending.begin(), table.pending.end(),
                         [&](const Slot& s) { return s.key == key; });
  if (it == table.pending.end()) return false;
  table.pending.erase(it);
  return true;
}

void UpdateManager::RemoveUpdateFunc(std::string_view key) {
  if (key.empty()) return;
  if (RemoveRegistered(update_, key)) return;
  if (RemovePending(update_, key))
    EasyLogger::Log("RemoveUpdate 注意：所移除的函数从未执行过！" + std::string(key));
}

void UpdateManager::RemoveLateUpdateFunc(std::string_view key) {
  if (key.empty()) return;
  // A function added during the late pass is dropped as well, so a removed function never runs.
  if (!RemoveRegistered(late_, key)) RemovePending(late_, key);
}

void UpdateManager::LateDo(Func action, float delayTime) {
  double due = engine::Time::time + delayTime;
  std::string key = NextKey();
  Register(update_, key, [this, key, due, action = std::move(action)] {
    if (engine::Time::time <= due) return;
    // Removed before the call, so an action that throws still runs only once.
    RemoveUpdateFunc(key);
    action();
  });
}

void UpdateManager::LateDoEndOfFrame(Func action, float delayTime) {
  double due = engine::Time::time + delayTime;
  std::string key = NextKey();
  Register(late_, key, [this, key, due, action = std::move(action)] {
    if (engine::Time::time < due) return;
    RemoveLateUpdateFunc(key);
    action();
  });
}

void UpdateManager::OnGameEnd() {
  if (update_.running) {
    // Called from inside the update pass: the table cannot shrink under the running loop.
    for (Slot& slot : update_.funcs)
      if (!slot.invalid) {
        slot.invalid = true;
        ++update_.invalidCount;
      }
  } else {
    update_.funcs.clear();
    update_.invalidCount = 0;
  }
  update_.pending.clear();
  keyStart_ = 0;
  ++runNumber_;
  AddFrameCounter();
}

void UpdateManager::RunPass(Table& table, const char* failureText) {
  table.running = true;
  // Index loop: nothing is appended to `funcs` during the pass, but a slot reference must not be
  // held across a call that could (OnGameEnd only marks).
  for (size_t i = 0; i < table.funcs.size(); ++i) {
    if (table.funcs[i].invalid) continue;
    try {
      table.funcs[i].func();
    } catch (...) {
      EasyLogger::LogErrorWithException(failureText + table.funcs[i].key);
    }
  }
  if (table.invalidCount > 0) {
    std::erase_if(table.funcs, [](const Slot& s) { return s.invalid; });
    table.invalidCount = 0;
  }
  if (!table.pending.empty()) {
    for (Slot& slot : table.pending) table.funcs.push_back(std::move(slot));
    table.pending.clear();
  }
  table.running = false;
}

std::string_view UpdateManager::UniqueFrameTime() {
  if (FrameTimeCount == LastOutFrameTime) return "    ";
  int64_t gap = FrameTimeCount - LastOutFrameTime;
  LastOutFrameTime = FrameTimeCount;
  return gap < 2 ? " - " : " = ";
}

}  // namespace dispeller
