#pragma once
#include "platform/engine/component.h"

namespace engine {

/// Opacity and input switch for a whole subtree: `alpha` multiplies every graphic below;
/// `interactable` false disables buttons below; `blocksRaycasts` false lets pointers pass through.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  CanvasGroup* AsCanvasGroup() override { return this; }
};

}  // namespace engine
