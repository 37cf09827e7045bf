/*
 * Hands a delayed action to exactly one of two timers, chosen at call time by whether a registry
 * exists.
 */
#include "frame/engine_time_delay.h"

#include "frame/update_manager.h"
#include "platform/engine/tween.h"

namespace dispeller {

void LateDoOnEngineTime(std::function<void()> action, float delaySeconds) {
  if (UpdateManager* registry = UpdateManager::Instance()) {
    registry->LateDo(std::move(action), delaySeconds);
    return;
  }
  engine::Tweens::DelayedCall(delaySeconds, std::move(action));
}

}  // namespace dispeller
