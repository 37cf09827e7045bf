#include "frame/active_handle.h"

#include <memory>
#include <utility>

#include "frame_world.h"
#include "platform/engine/log.h"

namespace {

using dispeller::ActiveHandle;
using dispeller::ActiveManager;
using dispeller::ActiveSelf;
using dispeller::ActiveType;
using dispeller::TimeManager;

class ActiveHandleTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    scheduler = MakeScheduler();
    scheduler->StartUpdate();
  }
  ActiveHandle Counting(int& runs) {
    return {scheduler, scheduler->JoinPerFrame([&runs] { ++runs; }, ActiveType::Skill)};
  }
  ActiveManager* scheduler = nullptr;
};

TEST_F(ActiveHandleTest, TheLastOwnerEndsTheEntry) {
  int a = 0, b = 0;
  ActiveHandle kept;
  {
    ActiveHandle first = Counting(a);
    kept = std::move(first);  // the moved-from handle no longer owns the entry
  }
  Steps(1);
  EXPECT_EQ(a, 1);

  kept = Counting(b);  // taking another entry ends the one held
  Steps(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  kept.Release();  // let go without ending it
  Steps(1);
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(kept.IsValid());
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Skill), 1u);
}

TEST_F(ActiveHandleTest, AHandleFromAnEndedRunLeavesTheNewRunsEntryWithTheSameKeyAlone) {
  int old = 0, fresh = 0;
  auto stale = std::make_unique<ActiveHandle>(Counting(old));
  ASSERT_EQ(stale->key(), "0");
  scheduler->OnGameEnd();  // keys restart: the next entry is "0" again
  TimeManager::Instance().StartUpdate();
  ActiveHandle current = Counting(fresh);
  ASSERT_EQ(current.key(), "0");

  EXPECT_FALSE(stale->IsValid());
  EXPECT_EQ(stale->key(), "");
  stale->Sleep();
  stale.reset();  // would have removed the new run's "0"
  Steps(2);
  EXPECT_EQ(fresh, 2);
  EXPECT_EQ(old, 0);
}

TEST_F(ActiveHandleTest, AHandleOfAGoneSchedulerLeavesTheNextSchedulersSameKeyAlone) {
  // Both schedulers are in their first run and hand out "0": only the scheduler tells them apart.
  int old = 0, fresh = 0;
  auto stale = std::make_unique<ActiveHandle>(Counting(old));
  ActiveSelf staleSelf;
  staleSelf.Bind(*stale);
  engine::GameObject::Destroy(scheduler->gameObject());
  EXPECT_FALSE(stale->IsValid());
  Steps(1);  // the old scheduler's memory goes at the end of the frame

  scheduler = MakeScheduler();
  scheduler->StartUpdate();
  ActiveHandle current = Counting(fresh);
  ASSERT_EQ(current.key(), "0");
  EXPECT_FALSE(stale->IsValid());
  EXPECT_EQ(stale->Get(), nullptr);
  staleSelf.End();
  stale.reset();  // would have removed the new scheduler's "0"
  Steps(2);
  EXPECT_EQ(fresh, 2);
  EXPECT_EQ(old, 0);
  EXPECT_TRUE(current.IsValid());
}

TEST_F(ActiveHandleTest, AnActionEndsItsOwnEntryAndNothingAfterItsRun) {
  int runs = 0;
  ActiveSelf self;
  ActiveHandle tick{scheduler, scheduler->JoinPerFrame(
                                   [&runs, self] {
                                     if (++runs == 3) self.End();
                                   },
                                   ActiveType::Skill)};
  self.Bind(tick);
  Steps(5);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(tick.Get(), nullptr);

  // Ending after the run is over must not reach the next run's entry of the same key.
  int other = 0;
  scheduler->OnGameEnd();
  TimeManager::Instance().StartUpdate();
  ActiveHandle next = Counting(other);
  ASSERT_EQ(next.key(), "0");  // the key the ended entry had
  self.End();
  Steps(1);
  EXPECT_EQ(other, 1);
}

// Keys are the scheduler's counter texts; a handle given anything else holds nothing, says so,
// and leaves the lane alone when it goes.
TEST_F(ActiveHandleTest, AKeyThatIsNotTheSchedulersNumberIsRefused) {
  int runs = 0;
  const std::string key = scheduler->JoinPerFrame([&runs] { ++runs; }, ActiveType::Skill);
  for (const std::string& text :
       {key + "x", "-" + key, "0" + key, std::string("18446744073709551616")}) {
    SCOPED_TRACE(text);
    engine::LogCapture capture;
    {
      ActiveHandle handle(scheduler, text);
      EXPECT_FALSE(handle.IsValid());
      EXPECT_EQ(handle.key(), "");
    }
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("调度键不是数字"), std::string::npos);
  }
  Steps(1);
  EXPECT_EQ(runs, 1);
  ActiveHandle held(scheduler, key);  // its own text is taken back as it was
  EXPECT_EQ(held.key(), key);
}

}  // namespace
