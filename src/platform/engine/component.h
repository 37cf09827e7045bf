#pragma once
#include <memory>
#include <type_traits>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class SpriteAnimator;
struct RectTransform;

/// Behaviour attached to a scene object. Lifecycle, in order: `Awake` when added, `OnEnable`
/// whenever it becomes active and enabled, `Start` before its first update, then `Update` and
/// `LateUpdate` each frame while active and enabled, `OnDisable`, and `OnDestroy` once.
class Component : public SceneItem {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  RectTransform& rect() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  Ref<T> RefAs() {
    return Ref<T>(static_cast<T*>(this));
  }

  /// Runs a routine bound to this component: it stops when the component is destroyed or its
  /// object is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  /// Which per-frame callbacks a class overrides, so the world only calls those; sprite
  /// animators, the most numerous updaters, are stepped by the update pass without a virtual
  /// call (exactly that class: a subclass is called as any other).
  enum Callback : unsigned { kUpdate = 1, kLateUpdate = 2, kAnimatorUpdate = 4 };
  template <class T>
  static unsigned CallbacksOf() {
    unsigned mask = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    if (std::is_same_v<T, SpriteAnimator>) mask |= kAnimatorUpdate;
    return mask;
  }

  /// Cheap type tests for the draw and raycast walks and for adding a component.
  virtual Graphic* AsGraphic() { return nullptr; }
  virtual Canvas* AsCanvas() { return nullptr; }
  virtual CanvasGroup* AsCanvasGroup() { return nullptr; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  /// The program is about to end (window closed, scripted quit, last frame of a headless run).
  virtual void OnApplicationQuit() {}
  /// The application went to the background (window lost focus or was minimised: true) or came
  /// back (false).
  virtual void OnApplicationPause(bool isPaused) { (void)isPaused; }

 private:
  friend class ComponentRegistry;
  friend class GameObject;
  friend class World;
  /// Sets `runs_` from the state it sums up; the object's activity is given when the caller
  /// has it at hand.
  void RefreshRuns(bool objectActive) {
    runs_ = objectActive && started_ && enabled_ && !IsDestroyed() && gameObject_ != nullptr;
  }
  void RefreshRuns();

  // The flags first: they fill the four bytes after `SceneItem`'s word, ahead of the pointer.
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
  GameObject* gameObject_ = nullptr;
  unsigned callbacks_ = 0;
  /// Whether the update passes call this component: it has started, is enabled, is not
  /// destroyed and its object is active in the hierarchy. Set again by every change of one of
  /// those, so that a pass tests one byte per component.
  bool runs_ = false;
};

}  // namespace engine
