#pragma once
#include <functional>

#include "platform/engine/component.h"

namespace dispeller {

/// Destroys its scene object once a lifetime of game-clock seconds has run out, calling a
/// callback just before. The game clock stops while the game is paused, so the lifetime does too.
class DelayDestroy : public engine::Component {
 public:
  /// Game-clock second after which the object goes.
  float DeadTime = 0;
  /// Game clock seen at the last check.
  float time = 0;
  bool isTiming = false;
  std::function<void()> OnDestroyCallback;

  /// Arms the component: the object goes in the first frame whose game clock is past now +
  /// `deadTimeIn`; `onDestroyCallback` runs exactly once, just before.
  void DelayDestroyInTime(float deadTimeIn, std::function<void()> onDestroyCallback);

  void Update() override;
};

}  // namespace dispeller
