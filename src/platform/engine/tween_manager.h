#pragma once
#include <cstddef>
#include <memory>

#include "platform/engine/tween.h"

namespace engine {

/// Runs every tween. The frame loop calls Step once per frame, right after the update pass and
/// before routines and late updates; tweens advance on engine time, so they keep running while
/// the game clock is paused.
///
/// Callbacks may start, kill or complete tweens and destroy objects while a step runs: tweens
/// made during a step join after it (first stepped next frame), killed ones are skipped at once.
/// A callback that throws is logged and its tween is stopped; the step goes on.
class TweenManager {
 public:
  /// Advances every live tween to the current engine time.
  static void Step();
  /// Stops every tween at once, without completing any (scene teardown, tests).
  static void KillAll();
  /// Tweens that are running or waiting out a delay.
  static size_t ActiveCount();

  /// Starts managing a tween made by a factory; its start time is the current engine time.
  static Tween Add(std::shared_ptr<TweenState> state);
  /// Stops the live tweens bound to `target` (of `property` when `anyProperty` is false).
  static int Kill(GameObject* target, bool anyProperty, TweenProperty property, bool complete);
  /// Finishes a tween now: end value, OnUpdate, OnComplete (once).
  static void Complete(TweenState& state);
};

}  // namespace engine
