/*
 * Builds the awaiters a routine suspends on: each function fills in a RoutineWait, which co_await
 * then moves into the suspended routine's promise.
 */
#include "platform/engine/routine.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace engine {

RoutineAwaiter NextFrame() { return WaitFrames(1); }

RoutineAwaiter WaitFrames(int frames) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Frame;
  // Counts below 1 are raised, so WaitFrames(0) called in frame 100 waits for frame 101.
  wait.frame = Time::frameCount + std::max(frames, 1);
  return {std::move(wait)};
}

RoutineAwaiter WaitSeconds(float seconds) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Seconds;
  wait.frame = Time::frameCount + 1;
  wait.until = Time::time + seconds;
  return {std::move(wait)};
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Until;
  wait.frame = Time::frameCount + 1;
  wait.condition = std::move(condition);
  return {std::move(wait)};
}

}  // namespace engine
