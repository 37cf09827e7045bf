#pragma once
#include <gtest/gtest.h>

#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/engine/event_system.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_manager.h"
#include "platform/engine/world.h"

/// A fresh scene and clock for every test; frames step at a fixed 1/60 s.
class TestWorld : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::World::Get().Clear();
    engine::TweenManager::KillAll();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::FrameLoop::ResetClock();
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
  }
};
