/*
 * Steps a small world frame by frame to find the frame in which a delayed destruction takes
 * effect. The lifetime is measured on the game clock, so a pause puts the end off. A handle taken
 * beforehand shows when the object is gone.
 */
#include "frame/delay_destroy.h"

#include "frame/time_manager.h"
#include "frame_world.h"

using dispeller::DelayDestroy;
using dispeller::TimeManager;

namespace {

class DelayDestroyTest : public FrameWorld {};

TEST_F(DelayDestroyTest, ObjectGoesOnceItsGameTimeLifetimeIsPastAndNotWhilePaused) {
  struct Case {
    int pausedFrames;  // paused after frame 1 for this many frames
    int goneAfterFrame;
  };
  // Without a pause the clock reads 0.5 after frame 2, which is not yet past the lifetime, and
  // 0.75 after frame 3. With frames 2 to 5 paused, the same reading comes four frames later, after
  // frame 7.
  for (Case c : {Case{0, 3}, Case{4, 7}}) {
    SCOPED_TRACE(c.pausedFrames);
    Reset();
    dispeller::TimeManager::Instance();
    MakeScheduler();  // made first: the clock steps before the component checks it
    TimeManager::Instance().StartUpdate();
    engine::GameObject* item = engine::GameObject::Create("ExpPoint#E=1");
    auto handle = item->ref();
    int calls = 0;
    bool aliveInCallback = false;
    item->AddComponent<DelayDestroy>()->DelayDestroyInTime(0.5f, [&] {
      ++calls;
      aliveInCallback = handle.IsValid();
    });
    int goneAfter = 0;
    for (int frame = 1; frame <= 10; ++frame) {
      Steps(1);
      if (frame == 1 && c.pausedFrames > 0) TimeManager::Instance().Pause();
      if (frame == 1 + c.pausedFrames && c.pausedFrames > 0) TimeManager::Instance().Resume();
      if (!goneAfter && !handle.IsValid()) goneAfter = frame;
    }
    EXPECT_EQ(goneAfter, c.goneAfterFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aliveInCallback);
  }
}

}  // namespace
