#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ease.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/tween.h"

namespace engine {

/// A tweened value that is a field of a scene object or component (a position, a scale, an
/// alpha, a colour), written in place: no functions to call and nothing to allocate. The field
/// is touched only while its owner exists.
struct FieldTween {
  enum class Kind : uint8_t { None, Float, Vector2, ScaleXY, Color };
  Kind kind = Kind::None;
  bool hasStart = false;  // the start value was read (on the first step past the delay)
  void* field = nullptr;  // a float, Vector2, the Vector3 scale (x and y) or a Color
  Ref<const SceneItem> owner;
  /// The owner is what the tween is bound to, whose life every step checks just before it
  /// writes, so the write needs no second check.
  bool ownerIsBound = false;
  float start[4] = {};
  float to[4] = {};

  bool OwnerAlive() const { return owner.IsValid(); }
};

/// Writes the field's value at an eased fraction, reading its start value first if not yet read.
void ApplyField(FieldTween& field, float fraction);

/// One tween as the manager keeps it; reached by game code only through `Tween` handles.
struct TweenState : std::enable_shared_from_this<TweenState> {
  /// Writes the value at an eased fraction (0 start, 1 end; Back and Elastic go beyond). The first
  /// call, when the delay is over, also reads the start value unless one was given. Empty for
  /// delayed calls and for field tweens.
  std::function<void(float)> apply;
  FieldTween field;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  double startTime = 0;  // engine time when made
  float delay = 0;
  float duration = 0;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1 forever
  LoopType loopType = LoopType::Restart;
  TweenProperty property = TweenProperty::Custom;

  // Lifetime binding: a bound tween dies with its object (and its component, when it drives one).
  bool bound = false;
  Ref<GameObject> target;
  bool boundToComponent = false;
  Ref<Component> component;
  /// The object's address when the manager took the tween, under which it is indexed (null
  /// once it is no longer), and its neighbours among that object's tweens in the order added.
  const GameObject* indexedTarget = nullptr;
  TweenState* prevOnTarget = nullptr;
  TweenState* nextOnTarget = nullptr;

  /// The delay is over and the start value was read.
  bool begun = false;
  /// Completed or killed: never stepped again, every handle call is a no-op.
  bool done = false;

  bool TargetAlive() const {
    return !bound || (target.IsValid() && (!boundToComponent || component.IsValid()));
  }
  void Bind(GameObject* object) {
    bound = object != nullptr;
    target = object ? object->ref() : Ref<GameObject>();
  }
  void Bind(Component* c) {
    Bind(c ? c->gameObject() : nullptr);
    boundToComponent = c != nullptr;
    component = c ? c->RefAs<Component>() : Ref<Component>();
  }
};

}  // namespace engine
