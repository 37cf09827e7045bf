#include "ui/move_controll_view.h"

#include <filesystem>
#include <initializer_list>
#include <string>

#include "battlefield/charactor.h"
#include "battlefield/my_scene_manager.h"
#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "ui/ui_components.h"
#include "ui_test_world.h"

using dispeller::Charactor;
using dispeller::MoveControllView;
using dispeller::UIManager;
using engine::PointerAction;
using engine::Vector2;

namespace {

// The joystick view from the real layout, driven through the engine's pointer dispatch.
class MoveControllViewTest : public UiTestWorld {
 protected:
  void SetUp() override {
    UiTestWorld::SetUp();
    dispeller::RegisterUiComponents();
    std::filesystem::copy(DISPELLER_SOURCE_DIR "/assets/UI", folder_.Path() / "UI",
                          std::filesystem::copy_options::recursive);
    Write("Audio/CharactorWalk.wav", "silent");
    BeforeOpening();
    stick =
        dynamic_cast<MoveControllView*>(UIManager::Instance().OpenView("MoveControllerView", 20));
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->gestrue.IsValid());
  }
  virtual void BeforeOpening() {}
  static void Pointer(PointerAction action, Vector2 p, int finger = 0) {
    engine::Input::PushPointer({action, finger, p});
    Frames(1);
  }
  Vector2 Knob() const { return stick->dot->rect.anchoredPosition; }
  bool PadShown() const { return stick->pad->activeSelf(); }

  MoveControllView* stick = nullptr;
};

constexpr float kKnob = 106.066f;  // 150 / 1.4142

// The same with a running game clock, the scheduler and a hero walking 300 map units a second:
// one pass of 1/60 s is a step of 5.
class JoystickSteeringTest : public MoveControllViewTest {
 protected:
  void BeforeOpening() override {
    dispeller::TimeManager::DropInstance();
    dispeller::TimeManager::Instance();
    dispeller::ActiveManager::TruePropertyRefresh = nullptr;
    engine::GameObject::Create("ActiveManager")
        ->AddComponent<dispeller::ActiveManager>()
        ->StartUpdate();
    auto* scene =
        engine::GameObject::Create("MySceneManager")->AddComponent<dispeller::MySceneManager>();
    hero = engine::GameObject::Create("Hero")->AddComponent<Charactor>();
    hero->Props().MoveSpeed = 300;
    scene->charactor = hero->RefAs<Charactor>();
    Frames(2);
  }
  // Steps one frame and returns how far the hero went in it.
  Vector2 Step() {
    const Vector2 before = hero->gameObject()->rect.anchoredPosition;
    Frames(1);
    return hero->gameObject()->rect.anchoredPosition - before;
  }
  static void Keys(std::initializer_list<const char*> keys, bool down) {
    for (const char* key : keys) engine::Input::PushKey(key, down);
  }
  static void ExpectStep(Vector2 got, Vector2 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
  }

  Charactor* hero = nullptr;
};

}  // namespace

TEST_F(MoveControllViewTest, PadSitsUnderTheFingerAndTheKnobPointsTheDragWayAtAFixedDistance) {
  EXPECT_FALSE(PadShown());
  const Vector2 press{300, 500};
  Pointer(PointerAction::Down, press);
  EXPECT_TRUE(PadShown());
  EXPECT_EQ(stick->pad->rect.anchoredPosition, press);
  EXPECT_EQ(Knob(), (Vector2{0, 0}));
  EXPECT_FALSE(stick->startMove);

  struct Case {
    Vector2 finger;
    Vector2 knob;
  };
  const Case cases[] = {
      {{600, 500}, {kKnob, 0}},   // 300 px right
      {{300, 450}, {0, -kKnob}},  // a short drag down: the same distance
      {{330, 540}, {0.6f * kKnob, 0.8f * kKnob}},
      {press, {0, 0}},  // back on the press point: zero direction
  };
  for (const Case& c : cases) {
    Pointer(PointerAction::Move, c.finger);
    EXPECT_NEAR(Knob().x, c.knob.x, 0.01f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(Knob().y, c.knob.y, 0.01f) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(stick->direction, c.finger - press);
    EXPECT_TRUE(stick->startMove);
    EXPECT_EQ(stick->pad->rect.anchoredPosition,
              press);  // the pad stays where the finger went down
  }
  Pointer(PointerAction::Up, press);
  EXPECT_FALSE(PadShown());
  EXPECT_FALSE(stick->startMove);
}

TEST_F(MoveControllViewTest, TapShowsThePadForAMomentAndASecondFingerEndsTheSteering) {
  Pointer(PointerAction::Down, {200, 200});
  EXPECT_TRUE(PadShown());
  Pointer(PointerAction::Up, {200, 200});
  EXPECT_FALSE(PadShown());
  EXPECT_FALSE(stick->startMove);

  Pointer(PointerAction::Down, {500, 500});
  Pointer(PointerAction::Move, {700, 500});
  ASSERT_TRUE(stick->startMove);
  Pointer(PointerAction::Down, {900, 900}, 1);
  EXPECT_FALSE(PadShown());
  EXPECT_FALSE(stick->startMove);
  EXPECT_TRUE(stick->gestrue->_squeezing);
  // The first finger keeps moving: no steering until it is lifted and pressed again.
  Pointer(PointerAction::Move, {750, 500});
  Pointer(PointerAction::Up, {900, 900}, 1);
  Pointer(PointerAction::Move, {800, 500});
  EXPECT_FALSE(stick->startMove);
  EXPECT_FALSE(PadShown());
  Pointer(PointerAction::Up, {800, 500});
}

TEST_F(MoveControllViewTest, ClosingMidDragLetsGo) {
  Pointer(PointerAction::Down, {500, 500});
  Pointer(PointerAction::Move, {700, 500});
  ASSERT_TRUE(stick->startMove);
  UIManager::Instance().CloseView("MoveControllerView");
  EXPECT_FALSE(stick->startMove);
  EXPECT_FALSE(stick->gameObject()->activeSelf());
}

TEST_F(MoveControllViewTest, AFingerAlreadyDownWhenTheJoystickOpensIsTaken) {
  // Put down while the joystick was not on screen (the chapter title fading): the press found
  // nothing to take it.
  UIManager::Instance().CloseView("MoveControllerView");
  Pointer(PointerAction::Down, {400, 600});
  Pointer(PointerAction::Move, {410, 600});
  UIManager::Instance().OpenView("MoveControllerView", 20);
  Frames(1);
  EXPECT_TRUE(PadShown());
  EXPECT_EQ(stick->pad->rect.anchoredPosition, (Vector2{410, 600}));
  Pointer(PointerAction::Move, {610, 600});
  EXPECT_TRUE(stick->startMove);
  EXPECT_NEAR(Knob().x, kKnob, 0.01f);
  Pointer(PointerAction::Up, {610, 600});
  EXPECT_FALSE(PadShown());
}

TEST_F(MoveControllViewTest, SteeringKeysGiveAUnitDirection) {
  struct Case {
    std::initializer_list<const char*> keys;
    Vector2 direction;
    Vector2 stick{0, 0};
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {{"Pad DPadUp", "Pad DPadRight"}, {d, d}},
      {{}, {0.6f, 0.8f}, {0.3f, 0.4f}},        // a tilted stick steers its way at full speed
      {{"Left"}, {-1, 0}, {0.1f, 0.1f}},       // inside the dead zone the keys steer
      {{"Left"}, {0, -1}, {0, -0.9f}},         // a tilted stick wins over the keys
      {{}, {0, 0}},
      {{"D"}, {1, 0}},
      {{"Left"}, {-1, 0}},
      {{"W", "D"}, {d, d}},
      {{"Down", "A"}, {-d, -d}},
      {{"Up", "S"}, {0, 0}},  // opposite keys cancel out
      {{"S", "A", "Right"}, {0, -1}},
      {{"W", "Up"}, {0, 1}},  // the same way twice is not faster
  };
  for (const Case& c : cases) {
    engine::Input::Reset();
    for (const char* key : c.keys) engine::Input::PushKey(key, true);
    engine::Input::PushAxis("LeftX", c.stick.x);
    engine::Input::PushAxis("LeftY", c.stick.y);
    Frames(1);
    const Vector2 got = MoveControllView::KeyboardDirection();
    EXPECT_NEAR(got.x, c.direction.x, 1e-5f) << c.keys.size();
    EXPECT_NEAR(got.y, c.direction.y, 1e-5f) << c.keys.size();
  }
}

TEST_F(JoystickSteeringTest, TheFingerWalksTheHeroAtItsOwnSpeedAndLiftingItStops) {
  engine::Input::PushPointer({PointerAction::Down, 0, {500, 500}});
  ExpectStep(Step(), {0, 0});  // a press alone does not walk
  EXPECT_EQ(hero->SelfState, dispeller::State::Idel);

  engine::Input::PushPointer({PointerAction::Move, 0, {800, 500}});
  ExpectStep(Step(), {5, 0});  // steering takes effect in the frame of the drag
  EXPECT_EQ(hero->SelfState, dispeller::State::Moving);
  ExpectStep(Step(), {5, 0});  // a finger held still keeps walking
  engine::Input::PushPointer({PointerAction::Move, 0, {500, 1500}});
  ExpectStep(Step(), {0, 5});  // a longer drag is not faster

  engine::Input::PushPointer({PointerAction::Up, 0, {500, 1500}});
  ExpectStep(Step(), {0, 0});
  EXPECT_EQ(hero->SelfState, dispeller::State::Idel);
}

TEST_F(JoystickSteeringTest, KeysSteerTheSameWayButNeverAgainstAFinger) {
  Keys({"W", "D"}, true);
  const float d = 5 * 0.70710678f;
  ExpectStep(Step(), {d, d});
  EXPECT_EQ(hero->SelfState, dispeller::State::Moving);

  // A finger dragging left wins while it steers; the held keys take over when it lifts.
  engine::Input::PushPointer({PointerAction::Down, 0, {500, 500}});
  Step();
  engine::Input::PushPointer({PointerAction::Move, 0, {200, 500}});
  ExpectStep(Step(), {-5, 0});
  engine::Input::PushPointer({PointerAction::Up, 0, {200, 500}});
  ExpectStep(Step(), {d, d});

  Keys({"W", "D"}, false);
  ExpectStep(Step(), {0, 0});
  EXPECT_EQ(hero->SelfState, dispeller::State::Idel);
}

TEST_F(JoystickSteeringTest, WhilePausedThePadFollowsTheFingerButTheHeroWaits) {
  dispeller::TimeManager::Instance().Pause();
  engine::Input::PushPointer({PointerAction::Down, 0, {500, 500}});
  Step();
  engine::Input::PushPointer({PointerAction::Move, 0, {500, 200}});
  ExpectStep(Step(), {0, 0});
  EXPECT_NEAR(Knob().y, -kKnob, 0.01f);
  EXPECT_EQ(hero->SelfState, dispeller::State::Idel);

  dispeller::TimeManager::Instance().Resume();
  Step();  // the clock's first step after a pause
  ExpectStep(Step(), {0, -5});
}
