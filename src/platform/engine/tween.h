#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/ease.h"
#include "platform/engine/math.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
struct TweenState;

/// Curve of a tween that sets none: the usual default of tween engines, a gentle ease-out.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// How a tween repeats: Restart jumps back to the start value, Yoyo plays forwards then backwards.
enum class LoopType { Restart, Yoyo };

/// What a tween drives, so one kind of tween of an object can be stopped alone
/// ("stop the running position tweens").
enum class TweenProperty { Custom, AnchoredPosition, Alpha, Color, Scale, Call };

/// A handle to a running tween. Copies refer to the same tween. Once the tween has completed or
/// was killed (or its target object was destroyed) every call is a safe no-op and IsActive()
/// reads false. The setters return the handle for chaining and are meant to be used right after
/// the tween is made, in the same frame:
///
///   Tweens::MoveAnchoredY(number, y + 40, 0.3f).SetEase(Ease::Linear).OnComplete([=] { ... });
///
/// Timing, on engine time (it runs while the game clock is paused): a tween made at engine time
/// t0 with delay d and duration D is advanced by TweenManager::Step once per frame, after the
/// update pass. The start value is read on the first step at or past t0 + d (a tween made during
/// a frame's updates is first stepped in that same frame, with elapsed time 0, which applies its
/// start value). It takes its end value, and calls OnUpdate and then OnComplete, on the first step
/// whose engine time is at least t0 + d + D (loops: t0 + d + D × loops). A duration of 0 completes
/// on the next step.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  /// The curve; kDefaultEase (OutQuad) unless set.
  Tween& SetEase(Ease ease);
  /// Seconds of engine time to wait before starting (once, not per loop); ignored once started.
  Tween& SetDelay(float seconds);
  /// Plays `count` cycles in all (-1: forever; 0 and 1: once). OnComplete follows the last cycle;
  /// a tween that loops forever completes only through Kill(true).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Called once, right after the end value is set (not when killed without completing).
  Tween& OnComplete(std::function<void()> action);
  /// Called after every step that changed the value (not while the delay runs).
  Tween& OnUpdate(std::function<void()> action);
  /// Binds the tween to a scene object: it dies silently when the object is destroyed, and
  /// Tweens::Kill(object) stops it. The factories that take an object or component bind to it.
  Tween& SetTarget(GameObject* target);

  /// Stops the tween; with `complete` it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  /// True while the tween is running or waiting out its delay.
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> Live() const;
  std::weak_ptr<TweenState> state_;
};

/// Factories. Values interpolate from the start value to `to` along the ease; a duration of 0
/// or below jumps to the end on the next step.
namespace Tweens {

/// Tweens a value read by `getter` (read when the tween starts) to `to`, writing through `setter`.
/// T is float, Vector2 or Color. Not bound to an object unless SetTarget is called.
/// T is deduced from `to` alone, so plain lambdas serve as getter and setter.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration);
/// Same, from a given start value.
template <class T>
Tween FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T to, float duration);

/// Moves the object's anchored position (its whole position, or one axis).
Tween MoveAnchored(GameObject* target, Vector2 to, float duration);
Tween MoveAnchoredX(GameObject* target, float to, float duration);
Tween MoveAnchoredY(GameObject* target, float to, float duration);
/// Scales the object's rectangle (x and y; z is left alone), uniformly or per axis.
Tween Scale(GameObject* target, Vector2 to, float duration);
Tween Scale(GameObject* target, float to, float duration);
Tween ScaleX(GameObject* target, float to, float duration);
Tween ScaleY(GameObject* target, float to, float duration);
/// Fades a graphic's colour alpha (images, texts, particle effects) or an opacity group's alpha.
Tween Fade(Graphic* target, float to, float duration);
Tween Fade(CanvasGroup* target, float to, float duration);
/// Tweens a graphic's whole colour, alpha included.
Tween ColorTo(Graphic* target, Color to, float duration);
/// Calls `action` once `seconds` of engine time have passed (on the first step at or past it).
Tween DelayedCall(float seconds, std::function<void()> action);

/// Stops every tween bound to `target` (only that object, not its children); with `complete`
/// each first jumps to its end and calls OnComplete. Returns how many were stopped.
int Kill(GameObject* target, bool complete = false);
/// Same, for the tweens of one property only.
int Kill(GameObject* target, TweenProperty property, bool complete = false);

}  // namespace Tweens
}  // namespace engine
