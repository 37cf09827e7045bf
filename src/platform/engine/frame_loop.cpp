/*
 * Advances the shared engine clock, then runs the frame's stages one after another, so later
 * stages see what earlier ones changed.
 */
#include "platform/engine/frame_loop.h"

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_manager.h"
#include "platform/engine/world.h"

namespace engine {

void FrameLoop::Step(float deltaTime) {
  Time::deltaTime = deltaTime;
  Time::time += deltaTime;
  ++Time::frameCount;
  platform::MainThreadDispatcher::Instance().RunPending();
  for (const PointerInput& pointer : Input::BeginFrame()) EventSystem::Dispatch(pointer);
  World& world = World::Get();
  world.RunStart();
  world.RunUpdate();
  // Comes before the late updates, so those see this frame's tweened values.
  TweenManager::Step();
  world.RunRoutines();
  world.RunLateUpdate();
  world.RunEndOfFrame();
}

// A following Step(0.5f) runs its stages with time 0.5 and frameCount 1, since both advance first.
void FrameLoop::ResetClock() {
  Time::time = 0;
  Time::deltaTime = 0;
  Time::frameCount = 0;
}

}  // namespace engine
