#pragma once
#include "frame/singleton_mono.h"
#include "platform/engine/canvas.h"
#include "platform/engine/ref.h"

namespace dispeller {

/// Owns what lies on the battlefield during a run and keeps the UI camera on the hero. This
/// build carries its camera and its test keys; the hero, monsters, buildings and pickups join
/// it with the battlefield.
class MySceneManager : public SingletonMono<MySceneManager> {
 public:
  /// The camera of the scene object "UICamera".
  engine::Ref<engine::Camera> uiCamera;

  /// Starts the level of a run (after the map, joystick and HUD views are open).
  void LoadLevel();
  /// Forgets the run's battlefield.
  void OnGameEnd();

  void Awake() override;
  void Update() override;

 private:
  /// Keyboard shortcuts for testing, only in development builds (`--debug`).
  void TestKeys();
};

}  // namespace dispeller
