/*
 * Compares each frame's window state with the last one and notifies the world only on a change.
 */
#include "app/application_pause_watch.h"

#include "platform/engine/world.h"

namespace dispeller {

void ApplicationPauseWatch::Update(bool hasFocus, bool minimized) {
  const bool paused = !hasFocus || minimized;
  if (paused == paused_) return;
  paused_ = paused;
  engine::World::Get().NotifyApplicationPause(paused);
}

}  // namespace dispeller
