#pragma once
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace dispeller {

// Small null-safe helpers for the views' bound objects: a field whose object is missing from a
// layout (already reported when the layout was built) is skipped instead of dereferenced.

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}

/// Shows or hides the object that carries a bound component (a button, an image, ...).
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
  if (auto* c = component.get()) c->gameObject()->SetActive(active);
}

inline void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (auto* b = button.get()) b->interactable = interactable;
}

}  // namespace dispeller
