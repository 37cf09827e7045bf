#include "frame/active_manager.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/task_slots.h"
#include "frame/time_manager.h"
#include "frame_world.h"
#include "platform/engine/log.h"

using dispeller::ActiveManager;
using dispeller::ActiveType;
using dispeller::TimeManager;

namespace {

class ActiveManagerTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    am = MakeScheduler();
    am->StartUpdate();
  }
  /// Runs `n` scheduler passes; pass k sees game time k * step.
  void Pass(int n = 1, float dt = kStep) {
    for (int i = 0; i < n; ++i) {
      ++pass;
      Steps(1, dt);
    }
  }
  ActiveManager* am = nullptr;
  int pass = 0;
};

TEST_F(ActiveManagerTest, EntryShorthandsRunAndEndOnTheirGameTimes) {
  using Join = std::function<std::string(ActiveManager&, std::function<void()>)>;
  struct Case {
    const char* name;
    float dt;
    Join join;
    bool asleep;
    std::vector<int> runs;  // passes in which the function is called
    int gone;               // first pass after which the entry no longer exists; 0: never
  };
  const Case cases[] = {
      {"per-frame",
       kStep,
       [](ActiveManager& m, auto f) { return m.JoinPerFrame(f, ActiveType::Skill); },
       false,
       {1, 2, 3, 4, 5, 6, 7, 8},
       0},
      // Still runs in the pass that first sees more than 0.5 s since joining, then goes.
      {"timed per-frame 0.5",
       kStep,
       [](ActiveManager& m, auto f) { return m.JoinTimedPerFrame(f, ActiveType::Skill, 0.5f); },
       false,
       {1, 2, 3},
       3},
      {"one-shot 0",
       kStep,
       [](ActiveManager& m, auto f) { return m.JoinOneShot(f, ActiveType::LateDo, 0); },
       false,
       {1},
       1},
      {"one-shot 0.5",
       kStep,
       [](ActiveManager& m, auto f) { return m.JoinOneShot(f, ActiveType::LateDo, 0.5f); },
       false,
       {2},
       2},
      // Spaced from the previous run (not from a fixed schedule, which would run again at 1.25),
      // three runs in all.
      {"repeating 0.375 x3",
       kStep,
       [](ActiveManager& m, auto f) {
         return m.JoinRepeating(f, ActiveType::Equipment, 0.375f, 3);
       },
       false,
       {2, 4, 6},
       6},
      {"asleep one-shot is removed at its due time",
       kStep,
       [](ActiveManager& m, auto f) { return m.JoinOneShot(f, ActiveType::LateDo, 0.5f); },
       true,
       {},
       2},
      {"asleep repeating still spends its runs",
       0.125f,
       [](ActiveManager& m, auto f) { return m.JoinRepeating(f, ActiveType::Equipment, 0.25f, 3); },
       true,
       {},
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    am->OnGameEnd();
    TimeManager::time = 0;
    pass = 0;
    std::vector<int> runs;
    std::string key = c.join(*am, [&] { runs.push_back(pass); });
    if (c.asleep) am->SleepActive(key);
    int gone = 0;
    for (int i = 0; i < 8; ++i) {
      Pass(1, c.dt);
      if (!gone && !am->GetActive(key)) gone = pass;
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(gone, c.gone);
  }
}

TEST_F(ActiveManagerTest, LanesRunInTheFixedOrderAndOnlyAlwaysWhilePaused) {
  std::vector<std::string> order;
  for (int lane = dispeller::kActiveTypeCount - 1; lane >= 1; --lane) {
    auto type = static_cast<ActiveType>(lane);
    am->JoinPerFrame([&order, type] { order.emplace_back(dispeller::ActiveTypeName(type)); }, type);
  }
  Pass();
  const std::vector<std::string> expected = {
      "Always",        "PropertyBuff", "Create",        "SkillBuff", "Equipment",
      "SkillMovement", "Skill",        "BeforeAttack",  "Attack",    "Attacked",
      "Charactor",     "Pick",         "BeforeGetHurt", "Monster",   "GetHurt",
      "BeInjured",     "LateDo",       "GUI",           "Destroy"};
  EXPECT_EQ(order, expected);

  order.clear();
  TimeManager::Instance().Pause();
  Pass(2);
  EXPECT_EQ(order, (std::vector<std::string>{"Always", "Always"}));
}

TEST_F(ActiveManagerTest, ZeroDelayOneShotJoinedDuringAPassRunsThisPassOnlyIfItsLaneIsStillAhead) {
  struct Case {
    ActiveType from, to;
    int runsInPass;
  };
  const Case cases[] = {
      {ActiveType::Create, ActiveType::Skill, 1},
      {ActiveType::GUI, ActiveType::Skill, 2},
      {ActiveType::SkillBuff, ActiveType::Equipment, 1},  // SkillBuff runs before Equipment
      {ActiveType::Equipment, ActiveType::SkillBuff, 2},
      {ActiveType::Skill, ActiveType::Skill, 1},  // own lane: its first tail sweep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(dispeller::ActiveTypeName(c.from)) + " -> " +
                 std::string(dispeller::ActiveTypeName(c.to)));
    am->OnGameEnd();
    int ranIn = 0;
    am->JoinOneShot([&] { am->JoinOneShot([&] { ranIn = pass; }, c.to, 0); }, c.from, 0);
    Pass(2);
    EXPECT_EQ(ranIn - (pass - 2), c.runsInPass);
  }
}

TEST_F(ActiveManagerTest, PausedClockFreezesDelaysAndEntriesJoinedMeanwhileKeepTheirJoinTime) {
  std::vector<std::string> runs;
  am->JoinOneShot([&] { runs.push_back("half@" + std::to_string(TimeManager::time)); },
                  ActiveType::Skill, 0.5f);
  Pass();  // game time 0.25
  TimeManager::Instance().Pause();
  Pass(4);
  EXPECT_FLOAT_EQ(TimeManager::time, 0.25f);
  EXPECT_TRUE(runs.empty());
  std::string late = am->JoinOneShot([&] { runs.push_back("quarter"); }, ActiveType::Skill, 0.25f);
  EXPECT_FLOAT_EQ(am->GetActive(late)->joinTime, 0.25f);
  TimeManager::Instance().Resume();
  Pass();  // game time 0.5: both are due
  EXPECT_EQ(runs, (std::vector<std::string>{"half@" + std::to_string(0.5f), "quarter"}));
}

TEST_F(ActiveManagerTest, RemovalDuringTheMainRunIsDeferredUntilTheRunEnds) {
  for (bool removerFirst : {true, false}) {
    SCOPED_TRACE(removerFirst ? "A before B" : "B before A");
    am->OnGameEnd();
    std::vector<std::string> log;
    std::string keyB;
    auto joinB = [&] {
      keyB = am->JoinPerFrame([&] { log.push_back("B"); }, ActiveType::Monster);
      am->SetActiveOnRemove(keyB, [&] { log.push_back("B.onRemove"); });
    };
    if (!removerFirst) joinB();
    am->JoinPerFrame(
        [&] {
          log.push_back("A");
          if (pass == 1) am->RemoveActive(keyB);
        },
        ActiveType::Monster);
    if (removerFirst) joinB();
    am->JoinPerFrame([&] { log.push_back("C"); }, ActiveType::Monster);
    pass = 0;
    Pass();
    std::vector<std::string> first = removerFirst
                                         ? std::vector<std::string>{"A", "B", "C", "B.onRemove"}
                                         : std::vector<std::string>{"B", "A", "C", "B.onRemove"};
    EXPECT_EQ(log, first);
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(am->GetActive(keyB), nullptr);
  }
}

TEST_F(ActiveManagerTest, EntryJoinedIntoTheRunningLaneIsOutOfReachUntilMerged) {
  std::vector<int> runs;
  std::string key;
  bool foundInPass = true;
  am->JoinOneShot(
      [&] {
        key = am->JoinPerFrame([&] { runs.push_back(pass); }, ActiveType::Skill);
        foundInPass = am->GetActive(key) != nullptr;
        am->RemoveActive(key);  // finds nothing: the entry is still in a tail buffer
      },
      ActiveType::Skill, 0);
  Pass(2);
  EXPECT_FALSE(foundInPass);
  EXPECT_EQ(runs, (std::vector<int>{1, 2}));
  ASSERT_NE(am->GetActive(key), nullptr);
  EXPECT_EQ(am->LaneCount(ActiveType::Skill), 1u);
}

TEST_F(ActiveManagerTest, TailSweepsRunChainedJoinsInTheSamePassAndNeverMergeEndedOnes) {
  engine::LogCapture capture;
  std::vector<std::string> runs;
  std::vector<std::string> keys;
  std::function<void(int)> chain = [&](int depth) {
    runs.push_back("X" + std::to_string(depth));
    if (depth < 3)
      keys.push_back(am->JoinOneShot([&, depth] { chain(depth + 1); }, ActiveType::LateDo, 0));
  };
  am->JoinOneShot(
      [&] { keys.push_back(am->JoinOneShot([&] { chain(1); }, ActiveType::LateDo, 0)); },
      ActiveType::LateDo, 0);
  Pass();
  EXPECT_EQ(runs, (std::vector<std::string>{"X1", "X2", "X3"}));
  EXPECT_EQ(am->LaneCount(ActiveType::LateDo), 0u);
  EXPECT_TRUE(capture.Contains("执行末尾缓冲区，缓冲层数：2"));
  EXPECT_TRUE(capture.Contains("执行末尾缓冲区，缓冲层数：3"));
  EXPECT_FALSE(capture.Contains("执行末尾缓冲区，缓冲层数：4"));
  // Buffer entries ended by their own timing are never merged, so their deferred removal misses.
  for (const std::string& k : keys)
    EXPECT_TRUE(capture.Contains("RemoveActiveImmediate 失败：" + k)) << k;
}

TEST_F(ActiveManagerTest, KeyDeferredTwiceIsRemovedOnceAndTheSecondRemovalMisses) {
  engine::LogCapture capture;
  int onRemove = 0;
  std::string keyB;
  am->JoinPerFrame([&] { am->RemoveActive(keyB); }, ActiveType::Skill);
  keyB = am->JoinOneShot([] {}, ActiveType::Skill, 0);
  am->SetActiveOnRemove(keyB, [&] { ++onRemove; });
  Pass();
  EXPECT_EQ(onRemove, 1);
  EXPECT_EQ(am->GetActive(keyB), nullptr);
  EXPECT_TRUE(capture.Contains("RemoveActiveImmediate 失败：" + keyB));
}

TEST_F(ActiveManagerTest, ThrowingEntryIsLoggedWithItsKeyAndThePassGoesOn) {
  engine::LogCapture capture;
  bool laterRan = false;
  std::string key = am->JoinOneShot([] { throw std::runtime_error("boom"); }, ActiveType::Skill, 0);
  am->JoinOneShot([&] { laterRan = true; }, ActiveType::Skill, 0);
  Pass();
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(capture.Errors(),
            (std::vector<std::string>{" # 没有执行行为：行为函数出错！" + key, " # boom"}));
  EXPECT_EQ(am->GetActive(key), nullptr);  // a one-shot that threw is still finished
}

TEST_F(ActiveManagerTest, KeysCountFromZeroPerRunWithTheKeyRateLine) {
  engine::LogCapture capture;
  EXPECT_EQ(am->JoinPerFrame([] {}, ActiveType::Create), "0");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{" # ActiveKey: 0, in 0seconds."}));
  Pass(2);
  for (int i = 1; i < 100; ++i) am->JoinPerFrame([] {}, ActiveType::Create);
  EXPECT_EQ(capture.Texts().size(), 1u);
  bool removedCalled = false;
  std::string key100 = am->JoinPerFrame([] {}, ActiveType::Create);
  am->SetActiveOnRemove(key100, [&] { removedCalled = true; });
  EXPECT_EQ(key100, "100");
  EXPECT_EQ(capture.Texts().back(), " # ActiveKey: 100, in 0.5seconds.");

  am->OnGameEnd();
  EXPECT_FALSE(removedCalled);  // the end of a run drops entries without onRemove
  EXPECT_EQ(am->LaneCount(ActiveType::Create), 0u);
  EXPECT_EQ(am->JoinPerFrame([] {}, ActiveType::Create), "0");
  EXPECT_EQ(capture.Texts().back(), " # ActiveKey: 0, in 0seconds.");
}

TEST_F(ActiveManagerTest, SummaryListsNonEmptyLanesInEnumerationOrder) {
  EXPECT_EQ(am->GetAllActives(), "");
  for (int i = 0; i < 3; ++i) am->JoinOneShot([] {}, ActiveType::LateDo, 5);
  for (int i = 0; i < 14; ++i) am->JoinPerFrame([] {}, ActiveType::Skill);
  for (int i = 0; i < 2; ++i) am->JoinPerFrame([] {}, ActiveType::Create);
  EXPECT_EQ(am->GetAllActives(), "Create : 2, Skill : 14, LateDo : 3, ");
}

TEST_F(ActiveManagerTest, RemovingByKeyOutsideAPass) {
  engine::LogCapture capture;
  int onRemove = 0;
  std::string key = am->JoinPerFrame([] {}, ActiveType::Monster);
  am->SetActiveOnRemove(key, [&] { ++onRemove; });
  for (const char* unknown : {"", "77", "00", "x"}) am->RemoveActive(unknown);
  EXPECT_TRUE(capture.Texts().size() == 1);      // only the key-rate line
  EXPECT_EQ(am->GetActive("0" + key), nullptr);  // not a canonical key
  am->RemoveActive(key);
  EXPECT_EQ(onRemove, 1);
  EXPECT_EQ(am->GetActive(key), nullptr);
  am->RemoveActiveImmediate(key);
  EXPECT_EQ(capture.Texts().back(), " # RemoveActiveImmediate 失败：" + key);
}

TEST_F(ActiveManagerTest, EntriesMayRemoveThemselvesOrEndTheRunFromInsideAPass) {
  std::vector<std::string> runs;
  std::string self;
  self = am->JoinPerFrame(
      [&] {
        runs.push_back("self");
        am->RemoveActiveImmediate(self);
        runs.push_back(am->GetActive(self) ? "still there" : "gone");
      },
      ActiveType::Skill);
  am->JoinPerFrame(
      [&] {
        runs.push_back("teardown");
        am->OnGameEnd();
      },
      ActiveType::Pick);
  am->JoinPerFrame([&] { runs.push_back("dropped before its lane"); }, ActiveType::GUI);
  Pass(2);
  EXPECT_EQ(runs, (std::vector<std::string>{"self", "gone", "teardown"}));
  EXPECT_EQ(am->GetAllActives(), "");

  // Destroying the scheduler drops every entry without onRemove.
  bool removed = false;
  std::string key = am->JoinPerFrame([] {}, ActiveType::Skill);
  am->SetActiveOnRemove(key, [&] { removed = true; });
  engine::GameObject::Destroy(am->gameObject());
  EXPECT_EQ(ActiveManager::Instance(), nullptr);
  Steps(1);
  EXPECT_FALSE(removed);
}

// Record entries run a plain function on a slot of packed records. They take their keys from
// the same counter, count in their lane and run in join order among function entries; a slot
// emptied while its entry still waits (deferred removal) is never reached through the old
// handle, even once a new record has taken the slot.
std::vector<std::string>* recordLog = nullptr;
dispeller::TaskSlots<std::string> records;
void LogRecord(uint64_t slot) {
  if (const std::string* name = records.Get(slot)) recordLog->push_back(*name);
}

TEST_F(ActiveManagerTest, RecordEntriesRunInJoinOrderAndNeverReachAReusedSlot) {
  am->OnGameEnd();
  std::vector<std::string> log;
  recordLog = &log;
  std::string a = "A", b = "B", c = "C";
  const uint64_t slotA = records.Add(&a);
  EXPECT_EQ(am->JoinPerFrame([&] { log.push_back("f"); }, ActiveType::Monster), "0");
  EXPECT_EQ(am->JoinPerFrameTask(&LogRecord, slotA, ActiveType::Monster), "1");
  const std::string keyB = am->JoinPerFrameTask(&LogRecord, records.Add(&b), ActiveType::Monster);
  EXPECT_EQ(keyB, "2");
  EXPECT_EQ(am->LaneCount(ActiveType::Monster), 3u);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"f", "A", "B"}));

  records.Remove(slotA);
  const uint64_t slotC = records.Add(&c);  // the slot A had
  EXPECT_EQ(static_cast<uint32_t>(slotC), static_cast<uint32_t>(slotA));
  EXPECT_EQ(records.Get(slotA), nullptr);
  am->RemoveActive(keyB);
  log.clear();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"f"}));
  EXPECT_EQ(am->LaneCount(ActiveType::Monster), 2u);
  recordLog = nullptr;
}

// What a caller can do with any entry's key works on a record entry too: sleep and wake it,
// take the entry itself (it keeps its place and its run order), give it an onRemove.
TEST_F(ActiveManagerTest, RecordEntriesSleepWakeAndTurnIntoEntriesInPlace) {
  am->OnGameEnd();
  std::vector<std::string> log;
  recordLog = &log;
  std::string a = "A", b = "B";
  const std::string keyA = am->JoinPerFrameTask(&LogRecord, records.Add(&a), ActiveType::Monster);
  am->JoinPerFrame([&] { log.push_back("f"); }, ActiveType::Monster);
  const std::string keyB = am->JoinPerFrameTask(&LogRecord, records.Add(&b), ActiveType::Monster);

  am->SleepActive(keyA);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"f", "B"}));

  am->AwakeActive(keyA);
  dispeller::Active* entryB = am->GetActive(keyB);
  ASSERT_NE(entryB, nullptr);
  EXPECT_EQ(entryB->key, keyB);
  EXPECT_EQ(entryB->type, ActiveType::Monster);
  EXPECT_TRUE(entryB->isContinued);
  bool removedB = false;
  am->SetActiveOnRemove(keyB, [&] { removedB = true; });
  log.clear();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "f", "B"}));
  EXPECT_EQ(am->LaneCount(ActiveType::Monster), 3u);

  am->RemoveActive(keyB);
  am->RemoveActive(keyA);
  EXPECT_TRUE(removedB);
  EXPECT_EQ(am->GetActive(keyA), nullptr);
  log.clear();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"f"}));
  EXPECT_EQ(am->LaneCount(ActiveType::Monster), 1u);
  recordLog = nullptr;
}

// A batch runner takes a stretch of records of its function in one call; the lane must run
// exactly as if each record ran on its own: in order among other entries, with sleeps, turns
// into an `Active` and joins made by earlier steps of the same stretch, past a throwing step,
// and stopping where a step ends the run.
dispeller::TaskSlots<std::function<void()>> steps;
void RunOneStep(uint64_t slot) {
  if (std::function<void()>* step = steps.Get(slot)) (*step)();
}
void RunStepBatch(dispeller::ActiveRecordRun& run) {
  // Every step runs code of its own, which may change the lane.
  run.ForEachPacked([](uint64_t slot) {
    RunOneStep(slot);
    return true;
  });
}

TEST_F(ActiveManagerTest, BatchedRecordsRunAsSingleRecordsDo) {
  auto play = [&](bool batched) {
    am->OnGameEnd();
    engine::LogCapture capture;
    std::vector<std::string> log;
    std::deque<std::function<void()>> bodies;
    std::vector<uint64_t> slots;
    int passNumber = 1;
    auto record = [&](std::function<void()> body) {
      bodies.push_back(std::move(body));
      slots.push_back(steps.Add(&bodies.back()));
      return batched ? am->JoinPerFrameTask(&RunOneStep, &RunStepBatch, slots.back(), ActiveType::Monster)
                     : am->JoinPerFrameTask(&RunOneStep, slots.back(), ActiveType::Monster);
    };
    std::string asleep, turned, thrower;
    record([&] {
      log.push_back("a");
      am->SleepActive(asleep);
      if (passNumber == 1) record([&] { log.push_back("t"); });
    });
    record([&] {
      log.push_back("b");
      am->GetActive(turned);
    });
    am->JoinPerFrame([&] { log.push_back("f"); }, ActiveType::Monster);
    asleep = record([&] { log.push_back("c"); });
    turned = record([&] { log.push_back("d"); });
    thrower = record([&] {
      if (passNumber == 1) throw std::runtime_error("boom");
      log.push_back("x");
    });
    record([&] {
      log.push_back("e");
      if (passNumber == 2) am->OnGameEnd();
    });
    record([&] { log.push_back("g"); });
    Pass();
    passNumber = 2;
    Pass();
    for (uint64_t slot : slots) steps.Remove(slot);
    std::vector<std::string> errors = capture.Errors();
    errors.insert(errors.begin(), log.begin(), log.end());
    errors.push_back(thrower);
    return errors;
  };
  const std::vector<std::string> single = play(false);
  EXPECT_EQ(single, (std::vector<std::string>{"a", "b", "f", "d", "e", "g", "t",  // first pass
                                               "a", "b", "f", "d", "x", "e",       // second
                                               " # 没有执行行为：行为函数出错！5", " # boom", "5"}));
  EXPECT_EQ(play(true), single);
}

// A run that ends inside a pass leaves entries of the old run in the running lane's tail
// buffer; they join the lane after the new run's first keys. Every key is still found.
TEST_F(ActiveManagerTest, KeysAreFoundWhenARunEndsInsideAPass) {
  am->OnGameEnd();
  for (int i = 0; i < 5; ++i) am->JoinPerFrame([] {}, ActiveType::Skill);
  std::string oldKey, newKey, otherKey;
  am->JoinOneShot(
      [&] {
        oldKey = am->JoinPerFrame([] {}, ActiveType::Create);
        am->OnGameEnd();
        newKey = am->JoinPerFrame([] {}, ActiveType::Create);
        otherKey = am->JoinPerFrame([] {}, ActiveType::Create);
      },
      ActiveType::Create, 0);
  Pass();
  ASSERT_EQ(oldKey, "6");
  ASSERT_EQ(newKey, "0");
  EXPECT_EQ(am->LaneCount(ActiveType::Create), 3u);
  for (const std::string& key : {oldKey, newKey, otherKey}) EXPECT_NE(am->GetActive(key), nullptr) << key;
  am->RemoveActive(newKey);
  EXPECT_EQ(am->GetActive(newKey), nullptr);
  EXPECT_NE(am->GetActive(otherKey), nullptr);
  EXPECT_EQ(am->LaneCount(ActiveType::Create), 2u);
}

}  // namespace
