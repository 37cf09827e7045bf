#include "ui/paused_clock_guard.h"

#include <string>

#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace dispeller {
namespace {

// A holder is on screen when an active object of its name exists (views are named after their
// layout; the debug overlay after its own).
bool AnyHolderShown(const TimeManager& clock) {
  for (const std::string& holder : clock.PauseHolders())
    if (engine::World::Get().Find(holder)) return true;
  return false;
}

}  // namespace

void PausedClockGuard::Check() {
  if (!TimeManager::HasInstance()) return;  // no clock yet: nothing to guard
  TimeManager& clock = TimeManager::Instance();
  if (clock.updating || AnyHolderShown(clock)) {
    unheldSince_ = -1;
    return;
  }
  const double now = engine::Time::time;
  if (unheldSince_ < 0) {
    unheldSince_ = now;
    return;
  }
  if (now - unheldSince_ < kLimit) return;
  std::string holders;
  for (const std::string& holder : clock.PauseHolders()) holders += " " + holder;
  EasyLogger::LogError("游戏时钟暂停了 " + EasyLogger::FloatText(static_cast<float>(now - unheldSince_)) +
                       " 秒却没有暂停界面打开，恢复游戏；暂停者：" + (holders.empty() ? " 无" : holders));
  unheldSince_ = -1;
  clock.Resume();
}

}  // namespace dispeller
