#include "platform/engine/tween.h"

#include <algorithm>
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
    s->loops = count < 0 ? -1 : count;
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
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
    s->boundToComponent = false;
    s->component.Reset();
  }
  return *this;
}

void Tween::Kill(bool complete) {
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

template <class T>
T LerpValue(const T& a, const T& b, float t) {
  if constexpr (std::is_same_v<T, Color>)
    return Color::Lerp(a, b, t);
  else
    return a + (b - a) * t;
}

// A value tween; the start value comes from `getter` on the first step past the delay unless
// `from` is given.
template <class T>
std::shared_ptr<TweenState> MakeValue(std::function<T()> getter, std::function<void(T)> setter,
                                      std::optional<T> from, T to, float duration) {
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  s->apply = [getter = std::move(getter), setter = std::move(setter), start = from,
              to](float f) mutable {
    if (!start) start = getter ? getter() : to;
    if (setter) setter(LerpValue(*start, to, f));
  };
  return s;
}

Tween Invalid(const char* factory) {
  Log::Error(std::string("Tweens::") + factory + ": no target; nothing is tweened");
  return Tween();
}

// Tweens a value of a scene object reached through `field`, bound to the object's life.
template <class T, class Field>
Tween ObjectTween(GameObject* target, TweenProperty property, T to, float duration, Field field) {
  Ref<GameObject> ref = target->ref();
  auto s = MakeValue<T>(
      [ref, field]() -> T {
        GameObject* o = ref.get();
        return o ? field(*o) : T{};
      },
      [ref, field](T v) {
        if (GameObject* o = ref.get()) field(*o) = v;
      },
      std::nullopt, to, duration);
  s->property = property;
  s->Bind(target);
  return TweenManager::Add(std::move(s));
}

// Same for a value of a component (a graphic or an opacity group).
template <class T, class C, class Field>
Tween ComponentTween(C* target, TweenProperty property, T to, float duration, Field field) {
  Ref<C> ref = target->template RefAs<C>();
  auto s = MakeValue<T>(
      [ref, field]() -> T {
        C* c = ref.get();
        return c ? field(*c) : T{};
      },
      [ref, field](T v) {
        if (C* c = ref.get()) field(*c) = v;
      },
      std::nullopt, to, duration);
  s->property = property;
  s->Bind(static_cast<Component*>(target));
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

template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween FromTo<float>(std::function<void(float)>, float, float, float);
template Tween FromTo<Vector2>(std::function<void(Vector2)>, Vector2, Vector2, float);
template Tween FromTo<Color>(std::function<void(Color)>, Color, Color, float);

Tween MoveAnchored(GameObject* target, Vector2 to, float duration) {
  if (!target) return Invalid("MoveAnchored");
  return ObjectTween<Vector2>(target, TweenProperty::AnchoredPosition, to, duration,
                              [](GameObject& o) -> Vector2& { return o.rect.anchoredPosition; });
}

Tween MoveAnchoredX(GameObject* target, float to, float duration) {
  if (!target) return Invalid("MoveAnchoredX");
  return ObjectTween<float>(target, TweenProperty::AnchoredPosition, to, duration,
                            [](GameObject& o) -> float& { return o.rect.anchoredPosition.x; });
}

Tween MoveAnchoredY(GameObject* target, float to, float duration) {
  if (!target) return Invalid("MoveAnchoredY");
  return ObjectTween<float>(target, TweenProperty::AnchoredPosition, to, duration,
                            [](GameObject& o) -> float& { return o.rect.anchoredPosition.y; });
}

Tween Scale(GameObject* target, Vector2 to, float duration) {
  if (!target) return Invalid("Scale");
  // The scale's x and y as one value; z stays as it is.
  Ref<GameObject> ref = target->ref();
  auto s = MakeValue<Vector2>(
      [ref]() -> Vector2 {
        GameObject* o = ref.get();
        return o ? Vector2{o->rect.localScale.x, o->rect.localScale.y} : Vector2{};
      },
      [ref](Vector2 v) {
        if (GameObject* o = ref.get()) {
          o->rect.localScale.x = v.x;
          o->rect.localScale.y = v.y;
        }
      },
      std::nullopt, to, duration);
  s->property = TweenProperty::Scale;
  s->Bind(target);
  return TweenManager::Add(std::move(s));
}

Tween Scale(GameObject* target, float to, float duration) {
  return target ? Scale(target, Vector2{to, to}, duration) : Invalid("Scale");
}

Tween ScaleX(GameObject* target, float to, float duration) {
  if (!target) return Invalid("ScaleX");
  return ObjectTween<float>(target, TweenProperty::Scale, to, duration,
                            [](GameObject& o) -> float& { return o.rect.localScale.x; });
}

Tween ScaleY(GameObject* target, float to, float duration) {
  if (!target) return Invalid("ScaleY");
  return ObjectTween<float>(target, TweenProperty::Scale, to, duration,
                            [](GameObject& o) -> float& { return o.rect.localScale.y; });
}

Tween Fade(Graphic* target, float to, float duration) {
  if (!target) return Invalid("Fade");
  return ComponentTween<float>(target, TweenProperty::Alpha, to, duration,
                               [](Graphic& g) -> float& { return g.color.a; });
}

Tween Fade(CanvasGroup* target, float to, float duration) {
  if (!target) return Invalid("Fade");
  return ComponentTween<float>(target, TweenProperty::Alpha, to, duration,
                               [](CanvasGroup& g) -> float& { return g.alpha; });
}

Tween ColorTo(Graphic* target, Color to, float duration) {
  if (!target) return Invalid("ColorTo");
  return ComponentTween<Color>(target, TweenProperty::Color, to, duration,
                               [](Graphic& g) -> Color& { return g.color; });
}

Tween DelayedCall(float seconds, std::function<void()> action) {
  auto s = std::make_shared<TweenState>();
  s->duration = seconds;
  s->ease = Ease::Linear;
  s->property = TweenProperty::Call;
  s->onComplete = std::move(action);
  return TweenManager::Add(std::move(s));
}

int Kill(GameObject* target, bool complete) {
  return TweenManager::Kill(target, true, TweenProperty::Custom, complete);
}

int Kill(GameObject* target, TweenProperty property, bool complete) {
  return TweenManager::Kill(target, false, property, complete);
}

}  // namespace Tweens
}  // namespace engine
