/*
 * Makes tweens, hands them to TweenManager, and lets a handle adjust or stop them later. A value
 * factory fills a TweenState with the duration, the end value and a way to write it, binds it to
 * its object if it has one, and passes it to TweenManager::Add, which returns the handle. Values
 * are written through a setter closure or straight into a field by ApplyField; unless a start
 * value was given, both read it at the first write, not when the tween is made. A handle holds
 * only a weak pointer, so its calls go through Live() first.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/tween_manager.h"
#include "platform/engine/tween_state.h"

namespace engine {

// ---- Handle -------------------------------------------------------------------------------

std::shared_ptr<TweenState> Tween::Live() const {
  // The returned pointer keeps the state alive while the caller works on it. Finding the target
  // gone marks the tween done here too, so a handle reads inactive without waiting for the next
  // step.
  auto s = state_.lock();
  if (!s || s->done) return nullptr;
  if (!s->TargetAlive()) {
    s->done = true;
    return nullptr;
  }
  return s;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = Live()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once the tween has started, a new delay would make it jump back; it is ignored then.
  if (auto s = Live(); s && !s->begun) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto s = Live()) {
    // Every negative count is stored as -1. A 0 stays 0 here, and the manager's LoopCount raises
    // it to one cycle.
    s->loops = count < 0 ? -1 : count;
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  // There is one slot, so a second call replaces the first action; on a DelayedCall handle it
  // replaces the delayed action itself.
  if (auto s = Live()) s->onComplete = std::move(action);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
  if (auto s = Live()) s->onUpdate = std::move(action);
  return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
  if (auto s = Live()) {
    s->Bind(target);
    // A component's tween also ends with that component; from here on only the new object's life
    // counts. A null target leaves the tween bound to nothing, so TargetAlive() stays true.
    s->boundToComponent = false;
    s->component.Reset();
    s->field.ownerIsBound = false;  // the field's owner may be another object now
  }
  return *this;
}

void Tween::Kill(bool complete) {
  // `s` holds the state through Complete, whose callbacks may make the manager drop its own
  // reference.
  auto s = Live();
  if (!s) return;
  if (complete)
    TweenManager::Complete(*s);
  else
    s->done = true;
}

bool Tween::IsActive() const { return Live() != nullptr; }

// ---- Factories ------------------------------------------------------------------------------

namespace {

// The fraction may leave 0 to 1 with Back and Elastic eases, and floats and vectors then
// overshoot: 0 to 10 at 1.1 gives 11.
template <class T>
T LerpValue(const T& a, const T& b, float t) {
  if constexpr (std::is_same_v<T, Color>)
    return Color::Lerp(a, b, t);
  else
    return a + (b - a) * t;
}

// Keeps the first value it sees as raw bytes in `f.start` and interpolates from that each time,
// never from the field's current value. From 10 to 30, fractions 0.25 and 0.5 give 15 and 20;
// starting again from the 15 would give 22.5.
template <class T>
void ApplyTyped(FieldTween& f, T& field, float fraction) {
  T start, to;
  if (!f.hasStart) {
    std::memcpy(f.start, &field, sizeof field);
    f.hasStart = true;
  }
  std::memcpy(&start, f.start, sizeof start);
  std::memcpy(&to, f.to, sizeof to);
  field = LerpValue(start, to, fraction);
}

}  // namespace

void ApplyField(FieldTween& f, float fraction) {
  // Reached with an unbound owner after SetTarget. If that owner is gone the write is skipped, but
  // the manager still counts the step as applied, so OnUpdate and OnComplete are called as usual.
  if (!f.ownerIsBound && !f.OwnerAlive()) return;
  switch (f.kind) {
    case FieldTween::Kind::None:
      break;
    case FieldTween::Kind::Float:
      ApplyTyped(f, *static_cast<float*>(f.field), fraction);
      break;
    case FieldTween::Kind::Vector2:
      ApplyTyped(f, *static_cast<Vector2*>(f.field), fraction);
      break;
    case FieldTween::Kind::ScaleXY: {
      auto& scale = *static_cast<Vector3*>(f.field);
      // The field is a Vector3, so x and y pass through a local that supplies the start value on
      // the first step and receives the result on every step.
      Vector2 value{scale.x, scale.y};
      ApplyTyped(f, value, fraction);
      scale.x = value.x;
      scale.y = value.y;
      break;
    }
    case FieldTween::Kind::Color:
      ApplyTyped(f, *static_cast<Color*>(f.field), fraction);
      break;
  }
}

namespace {

// A value tween; the start value comes from `getter` on the first step past the delay unless
// `from` is given.
template <class T>
std::shared_ptr<TweenState> MakeValue(std::function<T()> getter, std::function<void(T)> setter,
                                      std::optional<T> from, T to, float duration) {
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  s->apply = [getter = std::move(getter), setter = std::move(setter), start = from,
              to](float f) mutable {
    // `start` lives in the mutable closure, so the getter runs once at most. With neither getter
    // nor start value, the tween holds at `to`.
    if (!start) start = getter ? getter() : to;
    if (setter) setter(LerpValue(*start, to, f));
  };
  return s;
}

// A tween of a field of `owner` (an object or a component); the start value is read on the
// first step past the delay.
template <class T, class Owner>
std::shared_ptr<TweenState> MakeField(Owner* owner, T* field, FieldTween::Kind kind, T to,
                                      float duration) {
  // The start and end buffers are four floats each; a wider T would make the memcpy calls overrun
  // them.
  static_assert(sizeof(T) <= sizeof(FieldTween::to));
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  s->field.kind = kind;
  s->field.field = field;
  // `field` is a raw pointer into the owner, so this reference is what tells ApplyField whether it
  // may still be written once the tween is bound elsewhere.
  s->field.owner = Ref<const SceneItem>(owner);
  std::memcpy(s->field.to, &to, sizeof to);
  return s;
}

Tween Invalid(const char* factory) {
  // The empty handle makes chained setters do nothing, so an OnComplete set on it is never called.
  Log::Error(std::string("Tweens::") + factory + ": no target; nothing is tweened");
  return Tween();
}

// Tweens a field of a scene object, bound to the object's life.
template <class T>
Tween ObjectTween(GameObject* target, TweenProperty property, T to, float duration, T* field,
                  FieldTween::Kind kind) {
  auto s = MakeField<T>(target, field, kind, to, duration);
  s->property = property;
  // Bind before Add: the manager indexes a tween under its object only if it is already bound when
  // added.
  s->Bind(target);
  s->field.ownerIsBound = true;
  return TweenManager::Add(std::move(s));
}

// Same for a field of a component (a graphic or an opacity group).
template <class T, class C>
Tween ComponentTween(C* target, TweenProperty property, T to, float duration, T* field,
                     FieldTween::Kind kind) {
  auto s = MakeField<T>(static_cast<Component*>(target), field, kind, to, duration);
  s->property = property;
  // Binds to the component and its game object together, so losing either one ends the tween, and
  // Tweens::Kill on that object finds it.
  s->Bind(static_cast<Component*>(target));
  s->field.ownerIsBound = true;
  return TweenManager::Add(std::move(s));
}

}  // namespace

namespace Tweens {

template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
  return TweenManager::Add(
      MakeValue<T>(std::move(getter), std::move(setter), std::nullopt, to, duration));
}

template <class T>
Tween FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T to, float duration) {
  return TweenManager::Add(MakeValue<T>(nullptr, std::move(setter), from, to, duration));
}

// The template bodies exist only here, so these are the usable types; another T would compile
// against the header but fail to link.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween FromTo<float>(std::function<void(float)>, float, float, float);
template Tween FromTo<Vector2>(std::function<void(Vector2)>, Vector2, Vector2, float);
template Tween FromTo<Color>(std::function<void(Color)>, Color, Color, float);

// Adding a tween does not stop an earlier one on the same field. Both write each step, and the one
// added later writes last.
Tween MoveAnchored(GameObject* target, Vector2 to, float duration) {
  if (!target) return Invalid("MoveAnchored");
  return ObjectTween<Vector2>(target, TweenProperty::AnchoredPosition, to, duration,
                              &target->rect.anchoredPosition, FieldTween::Kind::Vector2);
}

// Writes only x, so it can run beside MoveAnchoredY. Both carry AnchoredPosition, so killing that
// property stops the two together.
Tween MoveAnchoredX(GameObject* target, float to, float duration) {
  if (!target) return Invalid("MoveAnchoredX");
  return ObjectTween<float>(target, TweenProperty::AnchoredPosition, to, duration,
                            &target->rect.anchoredPosition.x, FieldTween::Kind::Float);
}

Tween MoveAnchoredY(GameObject* target, float to, float duration) {
  if (!target) return Invalid("MoveAnchoredY");
  return ObjectTween<float>(target, TweenProperty::AnchoredPosition, to, duration,
                            &target->rect.anchoredPosition.y, FieldTween::Kind::Float);
}

Tween Scale(GameObject* target, Vector2 to, float duration) {
  if (!target) return Invalid("Scale");
  // The scale's x and y as one value; z stays as it is.
  auto s = MakeField<Vector2>(target, nullptr, FieldTween::Kind::ScaleXY, to, duration);
  // localScale is a Vector3 and MakeField wants a Vector2 pointer, so the address is set here and
  // the ScaleXY kind tells ApplyField its real type.
  s->field.field = &target->rect.localScale;
  s->property = TweenProperty::Scale;
  s->Bind(target);
  s->field.ownerIsBound = true;
  return TweenManager::Add(std::move(s));
}

Tween Scale(GameObject* target, float to, float duration) {
  return target ? Scale(target, Vector2{to, to}, duration) : Invalid("Scale");
}

Tween ScaleX(GameObject* target, float to, float duration) {
  if (!target) return Invalid("ScaleX");
  return ObjectTween<float>(target, TweenProperty::Scale, to, duration, &target->rect.localScale.x,
                            FieldTween::Kind::Float);
}

Tween ScaleY(GameObject* target, float to, float duration) {
  if (!target) return Invalid("ScaleY");
  return ObjectTween<float>(target, TweenProperty::Scale, to, duration, &target->rect.localScale.y,
                            FieldTween::Kind::Float);
}

Tween Fade(Graphic* target, float to, float duration) {
  if (!target) return Invalid("Fade");
  return ComponentTween<float>(target, TweenProperty::Alpha, to, duration, &target->color.a,
                               FieldTween::Kind::Float);
}

Tween Fade(CanvasGroup* target, float to, float duration) {
  if (!target) return Invalid("Fade");
  return ComponentTween<float>(target, TweenProperty::Alpha, to, duration, &target->alpha,
                               FieldTween::Kind::Float);
}

// This writes alpha too but is filed under Color, so killing an object's Alpha tweens leaves it
// running.
Tween ColorTo(Graphic* target, Color to, float duration) {
  if (!target) return Invalid("ColorTo");
  return ComponentTween<Color>(target, TweenProperty::Color, to, duration, &target->color,
                               FieldTween::Kind::Color);
}

// The wait is the duration of a tween that writes nothing, and the action is its OnComplete.
// Killing it with `complete` therefore runs the action at once, and a plain kill drops it.
Tween DelayedCall(float seconds, std::function<void()> action) {
  auto s = std::make_shared<TweenState>();
  s->duration = seconds;
  s->ease = Ease::Linear;
  s->property = TweenProperty::Call;
  s->onComplete = std::move(action);
  return TweenManager::Add(std::move(s));
}

int Kill(GameObject* target, bool complete) {
  // With `anyProperty` true the property is not looked at; Custom only fills the argument.
  return TweenManager::Kill(target, true, TweenProperty::Custom, complete);
}

int Kill(GameObject* target, TweenProperty property, bool complete) {
  return TweenManager::Kill(target, false, property, complete);
}

}  // namespace Tweens
}  // namespace engine
