/*
 * Turns touch, keys and the left stick into the hero's steps. The gesture callbacks move no one:
 * they only record the press point, the direction and whether a finger steers. The entry that Open
 * joins to the scheduler reads this state in Steer and passes the result to the hero. A steering
 * finger comes before stick and keys, and Hide is where the finger's turn ends.
 */
#include "ui/move_controll_view.h"

#include <initializer_list>
#include <optional>

#include "battlefield/charactor.h"
#include "battlefield/my_scene_manager.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/event_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"

namespace dispeller {
namespace {

// `walk` set: the hero takes one step that way; empty: a walking hero stands still. Nothing
// happens while there is no hero.
void SteerHero(const std::optional<engine::Vector2>& walk) {
  MySceneManager* scene = MySceneManager::Instance();
  Charactor* hero = scene ? scene->charactor.get() : nullptr;
  if (!hero) return;
  if (walk)
    hero->Move(*walk);
  else if (hero->SelfState == State::Moving)
    hero->StopMove();
}

bool AnyKey(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (engine::Input::GetKey(key)) return true;
  return false;
}

}  // namespace

void MoveControllView::Awake() {
  BaseView::Awake();
  if (CustomGesture* gesture = gestrue.get()) {
    // A press shows the pad but does not steer yet. `startMove` is set by the first drag event, so
    // until then keys and stick still count.
    gesture->AddPointDownEvent([this](engine::Camera*, float x, float y) {
      Show();
      SetStartPosition({x, y});
    });
    auto steer = [this](engine::Camera*, float x, float y) {
      SetDirection(engine::Vector2{x, y} - startPos);
    };
    gesture->AddBeginDragEvent(steer);
    gesture->AddDragEvent(steer);
    gesture->AddEndDragEvent([this](engine::Camera*, float, float) { Hide(); });
    // A press that never became a drag ends as a click, and the pad has to vanish then too.
    gesture->AddClickEvent([this](engine::Camera*, float, float) { Hide(); });
  } else {
    EasyLogger::LogError("摇杆缺少手势区域：" + gameObject()->name);
  }
  Hide();
}

void MoveControllView::Open(const ParamArgs&) {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("摇杆无法加入调度：没有 ActiveManager");
  } else if (!moveFunc.Get()) {
    // Joined only while the handle is empty, as a second entry would make the hero step twice per
    // frame. The lambda goes through a ref because the scheduler may outlast the view.
    moveFunc = {scheduler, scheduler->JoinPerFrame(
                               [self = RefAs<MoveControllView>()] {
                                 if (MoveControllView* view = self.get()) view->Steer();
                               },
                               ActiveType::Charactor)};
  }
  gameObject()->SetActive(true);
}

// The movement entry is not removed here. With `startMove` cleared and the view inactive, its next
// pass finds no direction and stops a walking hero.
void MoveControllView::Close() {
  Hide();
  gameObject()->SetActive(false);
}

void MoveControllView::Update() {
  const engine::GameObject* base = pad.get();
  // A visible pad means a press has already been taken, even if no drag has followed yet.
  if (startMove || (base && base->activeSelf())) return;
  for (const engine::Touch& touch : engine::Input::touches())
    if (engine::EventSystem::PressHeldPointerAgain(touch.fingerId)) return;
}

void MoveControllView::Show() {
  if (auto* p = pad.get()) p->SetActive(true);
}

void MoveControllView::Hide() {
  if (auto* p = pad.get()) p->SetActive(false);
  startMove = false;
}

void MoveControllView::SetStartPosition(engine::Vector2 p) {
  if (auto* base = pad.get()) base->rect.anchoredPosition = p;
  if (auto* knob = dot.get()) knob->rect.anchoredPosition = {0, 0};
  startPos = p;
}

void MoveControllView::SetDirection(engine::Vector2 d) {
  direction = d;
  // Only the knob uses the normalized direction. A drag of (60, 80) has length 100, so the knob
  // sits at about (63.6, 84.9), while `direction` keeps (60, 80).
  if (auto* knob = dot.get()) knob->rect.anchoredPosition = d.normalized() * kKnobDistance;
  startMove = true;
}

engine::Vector2 MoveControllView::KeyboardDirection() {
  // A tilted left stick steers in its own direction; below the dead zone it counts as centred.
  const engine::Vector2 stick{engine::Input::GetAxis("LeftX"), engine::Input::GetAxis("LeftY")};
  if (stick.magnitude() > kStickDeadZone) return stick.normalized();
  // Keys for the same side count once: D with Right gives x = 1. D with W gives (1, 1), normalized
  // to about (0.71, 0.71), so diagonals are not faster.
  engine::Vector2 d;
  if (AnyKey({"D", "Right", "Pad DPadRight"})) d.x += 1;
  if (AnyKey({"A", "Left", "Pad DPadLeft"})) d.x -= 1;
  if (AnyKey({"W", "Up", "Pad DPadUp"})) d.y += 1;
  if (AnyKey({"S", "Down", "Pad DPadDown"})) d.y -= 1;
  return d.normalized();
}

void MoveControllView::Steer() {
  // The finger's direction goes on with its full drag length, unlike the unit-length one from keys
  // or stick.
  if (startMove) {
    SteerHero(direction);
    return;
  }
  // Keys steer only while the joystick is on screen, and never against a finger.
  const engine::Vector2 keys =
      gameObject()->activeInHierarchy() ? KeyboardDirection() : engine::Vector2{};
  if (keys.x != 0 || keys.y != 0)
    SteerHero(keys);
  else
    SteerHero(std::nullopt);
}

}  // namespace dispeller
