/*
 * Starts coroutines on a host component and steps the world frame by frame to see when each one
 * resumes. The routines write frame numbers or markers into a log they hold by reference, so the
 * test's log must outlive them. StartCoroutine runs a body up to its first wait, and Frames drives
 * the rest.
 */
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class Host : public Component {};

// Started in frame 1 it logs 1, then 2 after NextFrame, then 2 + 3 = 5.
Routine FrameWaiter(std::vector<long long>& log) {
  log.push_back(Time::frameCount);
  co_await NextFrame();
  log.push_back(Time::frameCount);
  co_await WaitFrames(3);
  log.push_back(Time::frameCount);
}

Routine SecondsWaiter(std::vector<long long>& log, float seconds) {
  co_await WaitSeconds(seconds);
  log.push_back(Time::frameCount);
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame();
  log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  co_await Inner(log);
  log.push_back("outer end");
}

// The wait comes first so that the exception is raised while Frames runs, not inside
// StartCoroutine.
Routine Thrower() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

}  // namespace

class RoutineTest : public TestWorld {};

TEST_F(RoutineTest, WaitsCountFrames) {
  std::vector<long long> log;
  Frames(1);  // frame 1
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  host->StartCoroutine(FrameWaiter(log));
  EXPECT_EQ(log, (std::vector<long long>{1}));  // runs at once up to the first wait
  Frames(5);
  EXPECT_EQ(log, (std::vector<long long>{1, 2, 5}));
}

TEST_F(RoutineTest, WaitSecondsResumesOnFirstFrameAtOrPastTheTime) {
  struct Case {
    float fps, seconds;
    long long expectedFrame;
  };
  // Started in frame 0 at time 0: one second at 60 fps is frame 60; 1.3 s at 10 fps frame 13;
  // 0 s still waits one frame.
  for (Case c : {Case{60, 1.0f, 60}, Case{10, 1.3f, 13}, Case{60, 0.0f, 1}}) {
    Reset();
    std::vector<long long> log;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(SecondsWaiter(log, c.seconds));
    // Five frames past the expected one would expose a second or late entry; 1.3 s at 10 fps runs
    // 18 frames of 0.1 s.
    Frames(static_cast<int>(c.expectedFrame) + 5, 1.0f / c.fps);
    EXPECT_EQ(log, std::vector<long long>{c.expectedFrame}) << c.fps << " fps, " << c.seconds << " s";
  }
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionFirst) {
  std::vector<std::string> log;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  host->StartCoroutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  // One frame is enough for both endings: the outer routine goes on in the same frame in which the
  // inner one finishes.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndFailuresAreLogged) {
  std::vector<long long> log;
  GameObject* object = GameObject::Create("host");
  object->AddComponent<Host>()->StartCoroutine(FrameWaiter(log));
  GameObject::Destroy(object);
  Frames(5);
  // The one entry is from the start itself; five frames would have been enough for all three had
  // the host lived.
  EXPECT_EQ(log.size(), 1u);

  LogCapture capture;
  GameObject::Create("thrower")->AddComponent<Host>()->StartCoroutine(Thrower());
  Frames(2);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("boom"), std::string::npos);
}
