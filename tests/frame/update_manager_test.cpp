/*
 * Checks the registry that runs functions in an update pass and a late pass each frame, along with
 * one-shot delayed actions. Functions are known by the keys they got when added, and may add or
 * remove others while a pass is running. The tests count runs by frame to fix when an addition,
 * removal or delay takes effect, and what survives an exception or the end of a run.
 */
#include "frame/update_manager.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_world.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

using dispeller::UpdateManager;
using engine::Time;

namespace {

/// Calls `action` in its Update of frame 1; made before the registry, so it updates first.
class EarlyCaller : public engine::Component {
 public:
  // May stay empty: only the cases that call from an earlier Update set it.
  std::function<void()> action;
  void Update() override {
    if (Time::frameCount == 1 && action) action();
  }
};

class UpdateManagerTest : public FrameWorld {};

TEST_F(UpdateManagerTest, DelayedActionsRunOnTheFrameTheirClockTestAllows) {
  enum class Kind { LateDo, EndOfFrame };
  enum class From { EarlierUpdate, UpdatePass, LatePass };
  struct Case {
    Kind kind;
    From from;
    float delay;
    long long frame;  // called in frame 1 at engine time 0.25; frames step 0.25 s
  };
  // The due time is the engine time of the call plus the delay. With 0.5 s it is 0.75, the time of
  // frame 3: LateDoEndOfFrame runs there, LateDo one frame later. An action added during the late
  // pass waits for the next one even if already due.
  const Case cases[] = {
      // LateDo: strictly later engine time, so never the calling frame.
      {Kind::LateDo, From::EarlierUpdate, 0, 2},
      {Kind::LateDo, From::UpdatePass, 0, 2},
      {Kind::LateDo, From::LatePass, 0, 2},
      {Kind::LateDo, From::UpdatePass, 0.5f, 4},  // 1.0 > 0.75; 0.75 is not
      // LateDoEndOfFrame: at least the due time, in a late pass.
      {Kind::EndOfFrame, From::EarlierUpdate, 0, 1},
      {Kind::EndOfFrame, From::UpdatePass, 0, 1},
      {Kind::EndOfFrame, From::LatePass, 0, 2},
      {Kind::EndOfFrame, From::EarlierUpdate, 0.5f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << int(c.kind) << " from " << int(c.from) << " delay " << c.delay);
    // Starts frame count and engine time over, so that frame 1 at 0.25 s is the calling frame in
    // every case.
    Reset();
    dispeller::TimeManager::Instance();
    auto* early = engine::GameObject::Create("Early")->AddComponent<EarlyCaller>();
    UpdateManager* registry = MakeRegistry();
    long long ranIn = 0;
    auto schedule = [&] {
      auto action = [&] { ranIn = Time::frameCount; };
      if (c.kind == Kind::LateDo)
        registry->LateDo(action, c.delay);
      else
        registry->LateDoEndOfFrame(action, c.delay);
    };
    // Registered functions run every frame. Without this test the action would be scheduled again
    // and ranIn overwritten by a later run.
    auto once = [&] {
      if (Time::frameCount == 1) schedule();
    };
    if (c.from == From::EarlierUpdate) early->action = schedule;
    if (c.from == From::UpdatePass) registry->AddUpdateFunc(once);
    if (c.from == From::LatePass) registry->AddLateUpdateFunc(once);
    // Two frames more than the latest expected run. An action that never ran leaves ranIn at 0.
    Steps(6);
    EXPECT_EQ(ranIn, c.frame);
  }
}

TEST_F(UpdateManagerTest, FunctionsMayAddAndRemoveFunctionsDuringThePass) {
  engine::LogCapture capture;
  UpdateManager* registry = MakeRegistry();
  std::vector<std::string> log;
  // Declared ahead of the functions, which capture them by reference: keyLater gets its value only
  // after A is registered, but before the pass in which A reads it.
  std::string keyA, keySelf, keyVisited, keyLater, keyAdded, keyDropped;
  keyVisited = registry->AddUpdateFunc([&] { log.push_back("visited"); });
  keyA = registry->AddUpdateFunc([&] {
    log.push_back("A");
    if (Time::frameCount != 1) return;
    registry->RemoveUpdateFunc(keyVisited);  // already ran this pass
    registry->RemoveUpdateFunc(keyLater);    // not yet visited: skipped now
    keyAdded = registry->AddUpdateFunc([&] { log.push_back("added"); });
    keyDropped = registry->AddUpdateFunc([&] { log.push_back("dropped"); });
    registry->RemoveUpdateFunc(keyDropped);  // pending: never runs
  });
  keySelf = registry->AddUpdateFunc([&] {
    // Removal comes first on purpose: the function and its captures must stay alive until the
    // running call returns.
    registry->RemoveUpdateFunc(keySelf);
    log.push_back("self runs to its end");
  });
  keyLater = registry->AddUpdateFunc([&] { log.push_back("later"); });

  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"visited", "A", "self runs to its end"}));
  // Only the end is compared, since the logger's prefix changes with the frame. The key of the
  // removed function closes the message.
  EXPECT_TRUE(
      EndsWith(capture.Texts().back(), "RemoveUpdate 注意：所移除的函数从未执行过！" + keyDropped));
  log.clear();
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "added"}));
  EXPECT_EQ(registry->UpdateFuncCount(), 3u);  // frame counter, A, added
}

TEST_F(UpdateManagerTest, ThrowingFunctionsAreLoggedWithTheirKeyAndKeepRunning) {
  UpdateManager* registry = MakeRegistry();
  engine::LogCapture capture;
  int updates = 0, lates = 0, delayed = 0;
  std::string updateKey = registry->AddUpdateFunc([&] {
    ++updates;
    throw std::runtime_error("update broke");
  });
  std::string lateKey = registry->AddLateUpdateFunc([&] {
    ++lates;
    throw std::runtime_error("late broke");
  });
  // Called before frame 1, at engine time 0, so it is already due in frame 1 at 0.25 s. Called
  // from within a frame, the same delay would wait for the next one.
  registry->LateDo(
      [&] {
        ++delayed;
        throw std::runtime_error("delayed broke");
      },
      0);
  Steps(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(lates, 3);
  // Its key is "3" because update, late and delayed functions draw their numbers from one counter.
  EXPECT_EQ(delayed, 1);  // a one-shot that throws is still done
  // Frame 1: the update pass (the function, then the delayed action, key "3"), then the late pass.
  const std::vector<std::string> firstFrame = {"没有执行更新：更新函数出错！" + updateKey,
                                               "update broke",
                                               "没有执行更新：更新函数出错！3",
                                               "delayed broke",
                                               "没有执行 late 更新：更新函数出错！" + lateKey,
                                               "late broke"};
  std::vector<std::string> errors = capture.Errors();
  // Frame 1 gives three failures of two lines each; frames 2 and 3 give two failures each, so 6 +
  // 2 * 4 = 14.
  ASSERT_EQ(errors.size(), 6u + 2 * 4u);  // frames 2 and 3 repeat the two failures
  for (size_t i = 0; i < firstFrame.size(); ++i)
    EXPECT_TRUE(EndsWith(errors[i], firstFrame[i])) << errors[i];
}

TEST_F(UpdateManagerTest, EndOfRunDropsUpdateFunctionsKeepsLateOnesAndRestartsKeys) {
  UpdateManager* registry = MakeRegistry();
  int ran = 0, lateRan = 0;
  EXPECT_EQ(registry->AddUpdateFunc([&] { ++ran; }), "1");  // "0" is the frame counter
  registry->LateDo([&] { ++ran; }, 10);
  // Due at 0.5 s, so it runs in frame 2, after the run has ended, and only once in the three
  // frames.
  registry->LateDoEndOfFrame([&] { ++lateRan; }, 0.5f);
  registry->OnGameEnd();
  EXPECT_EQ(registry->UpdateFuncCount(), 1u);
  EXPECT_EQ(registry->AddUpdateFunc([] {}), "1");
  Steps(3);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(lateRan, 1);
  // The frame counter is itself an update function, and the only one that OnGameEnd keeps.
  EXPECT_EQ(registry->FrameTimeCount, 3);
}

TEST_F(UpdateManagerTest, LateFunctionRemovedBeforeItsFirstPassNeverRuns) {
  UpdateManager* registry = MakeRegistry();
  int ran = 0;
  // A late function added during a late pass waits for the next pass. Removing it in the same call
  // must take it off the waiting list too, which leaves only this outer function in the count.
  registry->AddLateUpdateFunc([&] {
    if (Time::frameCount != 1) return;
    std::string key = registry->AddLateUpdateFunc([&] { ++ran; });
    registry->RemoveLateUpdateFunc(key);
  });
  Steps(3);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(registry->LateUpdateFuncCount(), 1u);
}

}  // namespace
