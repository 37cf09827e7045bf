/*
 * Checks the game clock against engine time: starting, scaling, pausing, resuming and ending a
 * run, then its two text formats. The scheduler made in SetUp steps the clock once per frame, so
 * tests move time with Steps and read the static time and deltaTime afterwards. Pause and Resume
 * change `updating` at once, while `isUpdating` follows at the next step.
 */
#include "frame/time_manager.h"

#include <string>
#include <vector>

#include "frame_world.h"
#include "platform/engine/log.h"

using dispeller::TimeManager;

namespace {

class TimeManagerTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    MakeScheduler();
  }
};

TEST_F(TimeManagerTest, ClockAdvancesByScaledEngineTimeOnlyOnceStarted) {
  for (float scale : {1.0f, 2.0f, 5.0f}) {
    SCOPED_TRACE(scale);
    TimeManager& clock = TimeManager::Instance();
    // The same clock serves all three scales, so each round first has to bring it back to zero and
    // stop it.
    clock.OnGameEnd();
    clock.timeScale = scale;
    Steps(2);
    EXPECT_EQ(TimeManager::time, 0.0f);  // stopped: the scheduler's steps keep it at 0
    EXPECT_EQ(TimeManager::deltaTime, 0.0f);
    clock.StartUpdate();
    Steps(4);  // one engine second
    // Four steps of 0.25 s at scale 5 give a time of 5 and a last delta of 1.25.
    EXPECT_FLOAT_EQ(TimeManager::time, scale);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime, kStep * scale);
    EXPECT_TRUE(clock.isUpdating);
  }
}

TEST_F(TimeManagerTest, PauseFreezesTheClockAndResumeAddsNoJump) {
  engine::LogCapture capture;
  std::vector<std::string> hooks;
  TimeManager::SetAnimationSpeed = [&](float speed) {
    hooks.push_back("speed " + std::to_string(int(speed)));
  };
  TimeManager::PauseWalkSound = [&](bool paused) {
    hooks.push_back(paused ? "walk paused" : "walk resumed");
  };
  TimeManager& clock = TimeManager::Instance();
  // One frame before the start sets engine and game time 0.25 s apart, so the pause message can be
  // seen to report each of them.
  Steps(1);
  clock.StartUpdate();  // engine time 0.25
  Steps(3);             // engine 1.0, game 0.75
  clock.Pause();
  EXPECT_TRUE(clock.isUpdating);  // seen by gameplay only from the next step
  Steps(2);
  EXPECT_FALSE(clock.isUpdating);
  EXPECT_EQ(TimeManager::deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(TimeManager::time, 0.75f);
  clock.Resume();
  clock.Resume();  // already running: no second line
  Steps(1);
  // 0.75 plus one step. The 0.5 s of engine time that passed during the pause is not made up.
  EXPECT_FLOAT_EQ(TimeManager::time, 1.0f);
  EXPECT_FLOAT_EQ(TimeManager::deltaTime, kStep);
  // Plain lines: no frame prefix.
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"暂停！自游戏启动运行了 1 秒，未暂停部分：0.75 秒",
                                      "恢复暂停！本次暂停 0.5 秒"}));
  // The second Resume logs nothing but still calls both hooks, so they must bear being called
  // again with the same value.
  EXPECT_EQ(hooks, (std::vector<std::string>{"speed 0", "walk paused", "speed 1", "walk resumed",
                                             "speed 1", "walk resumed"}));
}

TEST_F(TimeManagerTest, TheClockRunsAgainOnlyWhenEveryHolderHasLetGo) {
  // A chest and a level-up choice in one pass: closing one must not start the battle behind
  // the other. A holder counts once however often it asks.
  TimeManager& clock = TimeManager::Instance();
  clock.StartUpdate();
  clock.Pause("OpenChestView");
  clock.Pause("SelectSkillView");
  clock.Pause("OpenChestView");
  clock.Resume("OpenChestView");
  // One Resume undid both pauses of OpenChestView; SelectSkillView alone still holds the clock.
  EXPECT_FALSE(clock.updating);
  clock.Resume("OpenChestView");  // letting go twice changes nothing
  EXPECT_FALSE(clock.updating);
  clock.Resume("SelectSkillView");
  EXPECT_TRUE(clock.updating);
  EXPECT_TRUE(clock.PauseHolders().empty());

  clock.Pause("PauseMenuView");
  clock.OnGameEnd();  // a run's end forgets its holders
  EXPECT_TRUE(clock.PauseHolders().empty());
}

TEST_F(TimeManagerTest, EndOfRunStopsTheClockAtZero) {
  TimeManager& clock = TimeManager::Instance();
  clock.StartUpdate();
  Steps(4);
  clock.OnGameEnd();
  Steps(2);
  EXPECT_EQ(TimeManager::time, 0.0f);
  EXPECT_EQ(TimeManager::deltaTime, 0.0f);
  EXPECT_FALSE(clock.isUpdating);
}

TEST(TimeManagerText, ShortClockText) {
  struct Case {
    float t;
    const char* text;
  };
  // Seconds are cut, not rounded: 599.5 stays at 09 : 59. Minutes never turn into hours, so 6000 s
  // reads 100 : 00, and negative times read as zero.
  for (Case c : {Case{0, "00 : 00"}, Case{65.7f, "01 : 05"}, Case{754, "12 : 34"},
                 Case{6000, "100 : 00"}, Case{59.99f, "00 : 59"}, Case{600, "10 : 00"},
                 Case{599.5f, "09 : 59"}, Case{-3, "00 : 00"}})
    EXPECT_EQ(TimeManager::ToViewTimeStr(c.t), c.text) << c.t;
}

TEST(TimeManagerText, LongClockText) {
  struct Case {
    float t;
    const char* text;
  };
  // Leading units that are zero are left out and the first of hours or minutes is not padded, but
  // units after it are: 3725.125 s is 1 h, 2 min and 5.125 s. Seconds always have two digits.
  for (Case c :
       {Case{5.25f, "05.250"}, Case{65.5f, "1 : 05.500"}, Case{3725.125f, "1 : 02 : 05.125"},
        Case{0, "00.000"}, Case{3600, "1 : 00 : 00.000"}, Case{3660.5f, "1 : 01 : 00.500"},
        Case{600.75f, "10 : 00.750"}, Case{5.9996f, "05.000"}})
    EXPECT_EQ(TimeManager::ToNormalTimeStr(c.t), c.text) << c.t;
}

}  // namespace
