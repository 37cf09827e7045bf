#pragma once
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event_system.h"

namespace engine {

/// A clickable control: calls its listeners on a click while interactable (and no opacity
/// group above has turned interaction off). The graphic on its object darkens while pressed.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable = true;

  /// Adds a click listener; listeners run in the order added.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Runs the listeners as a click would (interactability is checked).
  void Click();
  bool IsInteractable() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void SetPressedLook(bool pressed);
  std::vector<std::function<void()>> listeners_;
  bool pressedLook_ = false;
};

}  // namespace engine
