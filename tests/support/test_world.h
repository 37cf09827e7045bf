#pragma once
#include <gtest/gtest.h>

#include "app/process_reset.h"
#include "platform/engine/event_system.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_manager.h"
#include "platform/engine/world.h"

/// A fresh process state for every test: the process is reset before each test's fixture is
/// made (support/process_reset_listener.cpp, so that fixture members may hold singletons) and
/// again when the test ends, through the reset the game's own teardown shares. Frames step at a
/// fixed 1/60 s.
class TestWorld : public ::testing::Test {
 protected:
  void SetUp() override {}
  void TearDown() override { Reset(); }
  static void Reset() { dispeller::ResetProcessState(); }
  /// Only the scene, its routines and tweens and the pointers: for a test that builds and drops
  /// many scenes in a row and keeps its own set-up.
  static void ClearScene() {
    engine::World::Get().Clear();
    engine::TweenManager::KillAll();
    engine::EventSystem::Reset();
    engine::Input::Clear();
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
  }
};
