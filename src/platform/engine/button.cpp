/*
 * Turns pointer events into a pressed look and listener calls. Down and click go through
 * IsInteractable; a listener that throws is logged and the next one still runs.
 */
#include "platform/engine/button.h"

#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Starts at the button's own object, so a group there counts too.
  for (GameObject* o = gameObject(); o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Copy: a listener may replace the listeners.
  auto listeners = listeners_;
  for (auto& listener : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      Log::Error("Button \"" + gameObject()->PathName() + "\" listener failed: " + e.what());
    }
  }
}

void Button::SetPressedLook(bool pressed) {
  // Keeps darkening and restoring paired; a second press would otherwise darken again.
  if (pressed == pressedLook_) return;
  if (auto* graphic = gameObject()->GetComponent<Graphic>()) {
    // Release undoes the press by scaling back: 0.5 becomes 0.39, then 0.5 again.
    float f = pressed ? 0.78f : 1.0f / 0.78f;
    graphic->color = {graphic->color.r * f, graphic->color.g * f, graphic->color.b * f, graphic->color.a};
  }
  pressedLook_ = pressed;
}

void Button::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) SetPressedLook(true);
}
// Unconditional, so a button disabled while held still gets its colour back.
void Button::OnPointerUp(PointerEventData&) { SetPressedLook(false); }
void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace engine
