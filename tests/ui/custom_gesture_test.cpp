#include "ui/custom_gesture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "support/test_world.h"
#include "ui/scroll_list.h"

using dispeller::CustomGesture;
using engine::GameObject;
using engine::PointerAction;
using engine::Vector2;

namespace {

std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
std::string At(float x, float y) { return Num(x) + "," + Num(y); }

// One pointer event, dispatched at the start of its own frame.
struct Step {
  PointerAction action;
  int finger;
  Vector2 position;
};
Step Down(float x, float y, int finger = 0) { return {PointerAction::Down, finger, {x, y}}; }
Step Move(float x, float y, int finger = 0) { return {PointerAction::Move, finger, {x, y}}; }
Step Up(float x, float y, int finger = 0) { return {PointerAction::Up, finger, {x, y}}; }

// A full-screen touch area carrying the gesture, with every notification written to `log`.
class CustomGestureTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    log.clear();
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<engine::Canvas>();
    area = GameObject::Create("TouchArea", screen);
    area->rect.Stretch();
    area->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    gesture = area->AddComponent<CustomGesture>();
    auto record = [this](const char* name) {
      return [this, name](engine::Camera*, float x, float y) {
        log.push_back(name + (" " + At(x, y)));
      };
    };
    gesture->AddPointDownEvent(record("down"));
    gesture->AddClickEvent(record("click"));
    gesture->AddClickDelayEvent(record("tap"));
    gesture->AddBeginDragEvent(record("begin"));
    gesture->AddDragEvent(record("drag"));
    gesture->AddEndDragEvent(record("end"));
    gesture->AddBeginDragDelayEvent(record("delay-begin"));
    gesture->AddDragDelayEvent(record("delay-drag"));
    gesture->AddEndDragDelayEvent(record("delay-end"));
    gesture->AddBeginSqueezEvent([this](float rate, engine::Camera*, float x, float y) {
      log.push_back("squeeze-begin " + Num(rate) + " @" + At(x, y));
    });
    gesture->AddOnSqueezEvent([this](float rate) { log.push_back("squeeze " + Num(rate)); });
    gesture->AddSqueezEndEvent([this](float rate) { log.push_back("squeeze-end " + Num(rate)); });
  }
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      engine::Input::PushPointer({s.action, s.finger, s.position});
      Frames(1);
    }
  }
  GameObject* area = nullptr;
  CustomGesture* gesture = nullptr;
  std::vector<std::string> log;
};

// A scroll list whose position and speed the test sets by hand.
class FakeScrollList : public engine::Component, public dispeller::ScrollList {
 public:
  Vector2 position{0, 1};
  Vector2 speed;
  int stops = 0;
  std::vector<std::function<void(Vector2)>> listeners;

  Vector2 normalizedPosition() const override { return position; }
  Vector2 velocity() const override { return speed; }
  void StopMovement() override {
    ++stops;
    speed = {};
  }
  void AddValueChangedListener(std::function<void(Vector2)> listener) override {
    listeners.push_back(std::move(listener));
  }
  void ScrollTo(Vector2 p, Vector2 v) {
    position = p;
    speed = v;
    for (auto& l : listeners) l(p);
  }
};

}  // namespace

TEST_F(CustomGestureTest, PointerSequencesGiveTheirNotificationsInOrder) {
  struct Case {
    const char* name;
    float moveScale;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"tap", -1, {Down(100, 100), Up(100, 100)}, {"down 100,100", "click 100,100", "tap 100,100"}},
      // Below the drag threshold there is no drag; only a release on the press point is a tap.
      {"jitter released aside",
       -1,
       {Down(100, 100), Move(105, 100), Up(105, 100)},
       {"down 100,100", "click 105,100"}},
      {"jitter released on the press point",
       -1,
       {Down(100, 100), Move(105, 100), Up(100, 100)},
       {"down 100,100", "click 100,100", "tap 100,100"}},
      // The delayed drag starts with the first movement (threshold −30) at the drag's start.
      {"drag",
       -1,
       {Down(100, 100), Move(130, 100), Move(160, 80), Up(160, 80)},
       {"down 100,100", "begin 130,100", "drag 130,100", "delay-begin 130,100",
        "delay-drag 130,100", "drag 160,80", "delay-drag 160,80", "click 160,80", "end 160,80",
        "delay-end 160,80"}},
      // A drag that comes back to rest where it started is still no tap.
      {"drag back to the press point",
       -1,
       {Down(100, 100), Move(130, 100), Move(100, 100), Up(100, 100)},
       {"down 100,100", "begin 130,100", "drag 130,100", "delay-begin 130,100",
        "delay-drag 130,100", "drag 100,100", "delay-drag 100,100", "click 100,100", "end 100,100",
        "delay-end 100,100"}},
      // With a positive scale the delayed drag waits for 30 px from the drag's start.
      {"delayed drag threshold",
       1,
       {Down(100, 100), Move(115, 100), Move(145, 100), Move(146, 100), Up(146, 100)},
       {"down 100,100", "begin 115,100", "drag 115,100", "drag 145,100", "drag 146,100",
        "delay-begin 115,100", "delay-drag 146,100", "click 146,100", "end 146,100",
        "delay-end 146,100"}},
      // A second finger: its press is ignored, the drag ends at once and a squeeze follows the
      // fingers' distance (260 px at the start).
      {"second finger",
       -1,
       {Down(100, 100), Move(140, 100), Down(400, 100, 1), Move(530, 100, 1), Move(150, 100),
        Up(530, 100, 1), Up(150, 100)},
       {"down 100,100", "begin 140,100", "drag 140,100", "delay-begin 140,100",
        "delay-drag 140,100", "squeeze-begin 1 @270,100", "end 140,100", "delay-end 140,100",
        "squeeze 1.5", "squeeze 1.46154", "click 530,100", "squeeze-end 1.46154", "click 150,100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetUp();
    gesture->moveScale = c.moveScale;
    Run(c.steps);
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(gesture->_squeezing);
  }
}

TEST_F(CustomGestureTest, SqueezeWithoutMovementEndsAtRateOneAndAFailingListenerIsLogged) {
  gesture->AddEndDragEvent([](engine::Camera*, float, float) { throw std::runtime_error("boom"); });
  engine::LogCapture capture;
  Run({Down(100, 100), Move(200, 100), Down(300, 100, 1), Up(300, 100, 1), Up(200, 100)});
  EXPECT_TRUE(capture.Contains("手势监听执行出错：EndDragEvent"));
  EXPECT_EQ(gesture->dragState, CustomGesture::kEnd);  // the state moved on despite the failure
  EXPECT_EQ(log.back(), "click 200,100");
  EXPECT_NE(std::find(log.begin(), log.end(), "squeeze-end 1"), log.end());
  // Two fingers on one point: finite rates, no division by zero.
  log.clear();
  Run({Down(10, 10), Down(10, 10, 1), Up(10, 10, 1), Up(10, 10)});
  EXPECT_EQ(log, (std::vector<std::string>{"down 10,10", "squeeze-begin 1 @10,10", "click 10,10",
                                           "squeeze-end 0", "click 10,10"}));
}

TEST_F(CustomGestureTest, ScrollBeginsAtTheFirstChangeAndEndsOnceTheListSlowsOrStops) {
  auto* list = area->AddComponent<FakeScrollList>();
  gesture->AddScrollBeginEvent(
      [&](float x, float y) { log.push_back("scroll-begin " + At(x, y)); });
  gesture->AddScrollStopEvent([&](float x, float y) { log.push_back("scroll-end " + At(x, y)); });
  gesture->AddScrollStopEvent([&](float x, float y) { log.push_back("scroll-end " + At(x, y)); });
  ASSERT_EQ(list->listeners.size(), 1u);  // watched once however often the listener is set

  // Fast and still moving: goes on; no change in a frame: ends.
  list->ScrollTo({0, 0.9f}, {0, 900});
  Frames(1);
  list->ScrollTo({0, 0.8f}, {0, 800});
  Frames(1);
  list->ScrollTo({0, 0.7f}, {0, 700});
  EXPECT_EQ(log, std::vector<std::string>{"scroll-begin 0,0.9"});
  Frames(1);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);
  EXPECT_EQ(log.back(), "scroll-end 0,0.7");
  EXPECT_EQ(list->stops, 1);
  EXPECT_FALSE(gesture->_scrolling);

  // Moving but slow (below 150 px/s on both axes): ends at the first check.
  log.clear();
  list->ScrollTo({0, 0.5f}, {149, -149});
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"scroll-begin 0,0.5", "scroll-end 0,0.5"}));

  // Stopped by hand: no end notification.
  log.clear();
  list->ScrollTo({0, 0.4f}, {0, 900});
  gesture->StopCheck();
  Frames(3);
  EXPECT_EQ(log, std::vector<std::string>{"scroll-begin 0,0.4"});
}

TEST_F(CustomGestureTest, ScrollStopListenerWithoutAListIsAnError) {
  engine::LogCapture capture;
  gesture->AddScrollStopEvent([](float, float) {});
  EXPECT_TRUE(capture.Contains("滚动手势没有滚动列表：Screen/TouchArea"));
}
