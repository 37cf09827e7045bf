#pragma once
#include <string>
#include <string_view>

#include "frame/active_manager.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

/// A fresh scene with a stopped game clock and an empty event bus. Frames step 0.25 s here, a
/// binary fraction, so game-clock comparisons are exact.
class FrameWorld : public TestWorld {
 protected:
  static constexpr float kStep = 0.25f;

  void SetUp() override {
    TestWorld::SetUp();
    dispeller::TimeManager::Instance();  // Init puts the clock at 0
  }

  static dispeller::ActiveManager* MakeScheduler() {
    return engine::GameObject::Create("ActiveManager")->AddComponent<dispeller::ActiveManager>();
  }
  static dispeller::UpdateManager* MakeRegistry() {
    return engine::GameObject::Create("UpdateManager")->AddComponent<dispeller::UpdateManager>();
  }
  static void Steps(int n, float dt = kStep) { Frames(n, dt); }

  static bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
  }
};
