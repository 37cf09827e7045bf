/*
 * Switches components on and off and hands their routines to the World, which ties them to this
 * component as owner. SetEnabled keeps the runs_ summary current and pairs each OnEnable with one
 * OnDisable.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace engine {

Component::~Component() = default;

RectTransform& Component::rect() const { return gameObject_->rect; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::RefreshRuns() { RefreshRuns(gameObject_ && gameObject_->activeInHierarchy()); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  RefreshRuns();
  // Before Awake, or on an inactive object, only the flag changes and no callback runs.
  if (!awoken_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledNotified_) {
    // Set before the callback, so disabling from within OnEnable still delivers OnDisable.
    enabledNotified_ = true;
    OnEnable();
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return World::Get().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }
void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

}  // namespace engine
