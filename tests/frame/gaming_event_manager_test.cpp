/*
 * Drives the event bus through registering, sending and cancelling, with listeners that record
 * their runs in a vector. Registering creates an event and returns a key that counts up within
 * that event; sending runs the listeners in order and returns how many were called. The cases
 * concentrate on what happens when a listener throws, changes the list during a send, gets
 * arguments of the wrong type, or is held by a handle that outlives its bus.
 */
#include "frame/gaming_event_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/event_listener_handle.h"
#include "frame_world.h"
#include "platform/engine/log.h"

using dispeller::GamingEventManager;
using dispeller::ParamArg;
using dispeller::ParamArgs;

namespace {

class GamingEventManagerTest : public FrameWorld {
 protected:
  // Bound when the fixture is constructed, before SetUp. A test that destroys the bus has to fetch
  // Instance() again.
  GamingEventManager& bus = GamingEventManager::Instance();
};

TEST_F(GamingEventManagerTest, SendingAnUnknownEventReachesNobodyAndCreatesNothing) {
  EXPECT_EQ(bus.SendEvent("GameOver", {true}), 0);
  EXPECT_TRUE(bus.EventList.empty());
  // Registering is what creates the event. Cancelling its last listener does not remove it, so the
  // list keeps one entry while a send still reaches nobody.
  std::string key = bus.RegisterEvent("GameOver", [](const ParamArgs&) {});
  ASSERT_TRUE(bus.CancleRegisterEvent("GameOver", key));
  EXPECT_EQ(bus.SendEvent("GameOver", {true}), 0);  // the event stays, without listeners
  EXPECT_EQ(bus.EventList.size(), 1u);
}

TEST_F(GamingEventManagerTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  engine::LogCapture capture;
  std::vector<int> ran;
  bus.RegisterEvent("LevelUp", [&](const ParamArgs&) { ran.push_back(1); });
  bus.RegisterEvent("LevelUp", [&](const ParamArgs&) {
    ran.push_back(2);
    throw std::runtime_error("listener broke");
  });
  bus.RegisterEvent("LevelUp", [&](const ParamArgs&) { ran.push_back(3); });
  // The throwing listener counts as reached: the result is 3, not 2.
  EXPECT_EQ(bus.SendEvent("LevelUp", {3, 12}), 3);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  // A failure gives two error lines, first the event's name, then the exception's own text. Both
  // start with " # " because this test makes no registry.
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{" # 没有执行事件监听：函数出错！LevelUp",
                                                        " # listener broke"}));
}

TEST_F(GamingEventManagerTest, ListenerKeysCountPerEventAndAreNeverReused) {
  auto none = [](const ParamArgs&) {};
  EXPECT_EQ(bus.RegisterEvent("GetHurt", none), "1");
  EXPECT_EQ(bus.RegisterEvent("GetHurt", none), "2");
  EXPECT_EQ(bus.RegisterEvent("AppQuit", none), "1");
  EXPECT_TRUE(bus.CancleRegisterEvent("GetHurt", "1"));
  EXPECT_FALSE(bus.CancleRegisterEvent("GetHurt", "1"));
  EXPECT_FALSE(bus.CancleRegisterEvent("NoSuchEvent", "2"));
  EXPECT_FALSE(bus.CancleRegisterEvent("GetHurt", "9"));
  // The number comes from a running count, not from the listeners left. One listener remains here,
  // so counting those would hand out "2" again while it is in use.
  EXPECT_EQ(bus.RegisterEvent("GetHurt", none), "3");
}

TEST_F(GamingEventManagerTest, ListenersChangedDuringASend) {
  enum class Act { CancelSelf, CancelLater, RegisterNew, ClearAll };
  struct Case {
    Act act;
    std::vector<int> first;
    int returned;
    std::vector<int> second;
  };
  // The listeners hold keys "1" to "3". One cancelled before its turn is skipped and not counted,
  // and one added during a send waits for the next. Clearing the bus ends the send after listener
  // 1, hence the result 1 and an empty second run.
  const Case cases[] = {
      {Act::CancelSelf, {1, 2, 3}, 3, {2, 3}},
      {Act::CancelLater, {1, 2}, 2, {1, 2}},
      {Act::RegisterNew, {1, 2, 3}, 3, {1, 2, 3, 4}},
      {Act::ClearAll, {1}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.act));
    // Also restarts the keys at "1", which the cancel calls below rely on in every case.
    bus.ClearEvents();
    std::vector<int> ran;
    bool acted = false;
    bus.RegisterEvent("ShieldBroken", [&](const ParamArgs&) {
      ran.push_back(1);
      // The change is made in the first send only, so the second send shows the list it left
      // behind. Without this, RegisterNew would add another listener on each send.
      if (acted) return;
      acted = true;
      switch (c.act) {
        case Act::CancelSelf:
          bus.CancleRegisterEvent("ShieldBroken", "1");
          break;
        case Act::CancelLater:
          bus.CancleRegisterEvent("ShieldBroken", "3");
          break;
        case Act::RegisterNew:
          bus.RegisterEvent("ShieldBroken", [&](const ParamArgs&) { ran.push_back(4); });
          break;
        case Act::ClearAll:
          bus.ClearEvents();
          break;
      }
    });
    bus.RegisterEvent("ShieldBroken", [&](const ParamArgs&) { ran.push_back(2); });
    bus.RegisterEvent("ShieldBroken", [&](const ParamArgs&) { ran.push_back(3); });
    EXPECT_EQ(bus.SendEvent("ShieldBroken"), c.returned);
    EXPECT_EQ(ran, c.first);
    ran.clear();
    bus.SendEvent("ShieldBroken");
    EXPECT_EQ(ran, c.second);
  }
}

TEST_F(GamingEventManagerTest, ArgumentsArriveInOrderAndAbsentOnesTakeTheFallback) {
  engine::LogCapture capture;
  std::vector<std::string> seen;
  bus.RegisterEvent("GameOver", [&](const ParamArgs& args) {
    // The fallback also sets the expected type: false asks for a bool, so the int 1 sent last is
    // not converted but gives false and one error.
    bool won = ParamArg(args, 0, false, "GameOver");
    bool fakeDeath = ParamArg(args, 1, false, "GameOver");
    seen.push_back(std::string(won ? "won" : "lost") + (fakeDeath ? "+fake" : ""));
  });
  bus.SendEvent("GameOver", {true});
  bus.SendEvent("GameOver", {false, true});
  EXPECT_TRUE(capture.Errors().empty()) << "an absent argument is no mistake";
  bus.SendEvent("GameOver", {1, true});  // a wrong type reads as absent, and is reported
  EXPECT_EQ(seen, (std::vector<std::string>{"won", "lost+fake", "lost+fake"}));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("参数类型错误：GameOver 参数 0 是 int，应为 bool"),
            std::string::npos)
      << capture.Errors()[0];
}

}  // namespace

namespace {

TEST_F(GamingEventManagerTest, AListenerHandleLeavesOnlyItsOwnBus) {
  int heard = 0;
  {
    dispeller::EventListenerHandle handle;
    handle.Listen("GetHurt", [&](const ParamArgs&) { ++heard; });
    EXPECT_EQ(bus.SendEvent("GetHurt"), 1);
  }
  EXPECT_EQ(bus.SendEvent("GetHurt"), 0) << "the handle's end takes the listener off";

  // A handle kept past its bus must not cancel the new bus's listener of the same key.
  auto stale = std::make_unique<dispeller::EventListenerHandle>();
  stale->Listen("GameOver", [](const ParamArgs&) {});
  GamingEventManager::DestroyNow();
  GamingEventManager& fresh = GamingEventManager::Instance();
  const std::string key = fresh.RegisterEvent("GameOver", [&](const ParamArgs&) { ++heard; });
  // Both buses start their keys at "1". Without equal keys the stale handle could not hit the new
  // listener, and the test would prove nothing.
  ASSERT_EQ(key, stale->key());
  stale.reset();  // (the fixture's `bus` is the old one: not used from here on)
  EXPECT_EQ(fresh.SendEvent("GameOver"), 1);
  // One call came from GetHurt inside the handle's scope, one from the new bus.
  EXPECT_EQ(heard, 2);
}

}  // namespace
