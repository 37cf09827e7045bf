/*
 * Turns a lifetime into an absolute deadline on the game clock: arming stores the deadline, each
 * `Update` compares the clock with it, and the first one past it runs the callback and destroys
 * the object.
 */
#include "frame/delay_destroy.h"

#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

void DelayDestroy::DelayDestroyInTime(float deadTimeIn, std::function<void()> onDestroyCallback) {
  isTiming = true;
  OnDestroyCallback = std::move(onDestroyCallback);
  DeadTime = TimeManager::time + deadTimeIn;
  time = TimeManager::time;
}

void DelayDestroy::Update() {
  if (!isTiming) return;
  time = TimeManager::time;
  // The comparison is strict: armed at 10 with 2, a frame at exactly 12 still waits.
  if (!(DeadTime < TimeManager::time)) return;
  // Disarmed first: a callback that throws is logged once and the object still goes.
  isTiming = false;
  std::function<void()> callback = std::move(OnDestroyCallback);
  OnDestroyCallback = nullptr;
  if (callback) {
    try {
      callback();
    } catch (...) {
      EasyLogger::LogErrorWithException("没有执行延迟销毁回调：函数出错！" + gameObject()->name);
    }
  }
  engine::GameObject::Destroy(gameObject());
}

}  // namespace dispeller
