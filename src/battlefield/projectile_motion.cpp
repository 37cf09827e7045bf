/*
 * Moves and turns a scene object along one of several paths. StartMovement derives speed and aim,
 * runs a step of zero seconds and joins the scheduler, whose per-frame call leads to
 * MovementUpdate. That advances movementTime, then turns, then moves, so a turn uses the direction
 * left by the step before. Straight, aimed and thrown motions add to the position, while circle
 * and spiral recompute it from angle and radius. Arrival and a lost target are reported through
 * callbacks and do not end the motion by themselves.
 */
#include "battlefield/projectile_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battlefield/monster.h"
#include "data/calculate_center.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {

engine::Vector2 OnCircle(float angleDegrees, float radius) {
  double r = static_cast<double>(angleDegrees) * std::numbers::pi / 180.0;
  return {static_cast<float>(std::cos(r) * radius), static_cast<float>(std::sin(r) * radius)};
}

void FaceAngle(engine::GameObject& object, engine::Vector2 direction) {
  object.rect.localEulerAngles = {0, 0, CalculateCenter::ToAnglesFromV2(direction)};
}

}  // namespace

// Solves length = speed × t + a × t² / 2 for a. With length 100, speed 300, t 1 and a speed scale
// of 1 that is -400: the speed passes zero at 0.75 seconds, and from then on the object flies
// back.
float SkillMovement::a() const {
  if (t == 0) return 0;
  return (BoomerangLength - BaseMoveSpeed * t) * 2 / (t * t);
}

void SkillMovement::StartMovement() {
  if (started_ || removed_ || IsDestroyed()) return;
  started_ = true;
  engine::GameObject* object = gameObject();
  if (!object) return;
  engine::Vector2 position = object->rect.anchoredPosition;

  MoveSpeed = BaseMoveSpeed * MoveSpeedScale;
  if (!(ObjectDirection == engine::Vector2{0, 0})) FaceAngle(*object, ObjectDirection);

  switch (MovementType) {
    case SkillMovementType::Spiral:
      nowRevolutionSpeed = BaseRevolutionSpeed;
      break;
    case SkillMovementType::ToPointParabola: {
      engine::Vector2 destination = TargetPoint + TargetOffset;
      float distance = engine::Vector2::Distance(position, destination);
      Direction = (destination - position).normalized();
      // A motionless arc never arrives by time; it arrives at once instead of dividing by 0.
      toPointTime = MoveSpeed > 0 ? distance / MoveSpeed : 0;
      // The vertical step falls from +ySpeed to about -ySpeed over the flight, so rise and fall
      // nearly cancel out: 300 units at speed 300 take 1 second, in which gravity 20 brings 10
      // down to -10.
      ySpeed = toPointTime * 0.5f * gravity;
      break;
    }
    case SkillMovementType::ToPoint:
      Direction = (TargetPoint + TargetOffset - position).normalized();
      break;
    default:
      break;
  }

  // Puts a circling object on its path before the first frame. Callbacks can already run in this
  // step and remove the movement, hence the test before joining the scheduler.
  MovementUpdate(0);
  if (removed_ || IsDestroyed()) return;

  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("运动无法开始：行动调度器不存在");
    return;
  }
  movementKey = {scheduler, scheduler->JoinPerFrame(
                                [self = RefAs<SkillMovement>()] {
                                  SkillMovement* movement = self.get();
                                  if (movement && movement->isMoving)
                                    movement->MovementUpdate(TimeManager::deltaTime);
                                },
                                ActiveType::SkillMovement)};
}

void SkillMovement::MovementUpdate(float deltaTime) {
  if (IsDestroyed() || !gameObject()) return;
  movementTime += deltaTime;
  Turn(deltaTime);
  Step(deltaTime);
}

void SkillMovement::Turn(float deltaTime) {
  engine::GameObject& object = *gameObject();
  if (isObjectFollowDirection) {
    // A zero direction has no angle; the object keeps its heading.
    if (!(Direction == engine::Vector2{0, 0})) FaceAngle(object, Direction);
    return;
  }
  if (!isSelfRotate) return;
  if (isSelfRotateFollowDirection) SelfRotateDirection = !(Direction.x > 0);
  object.rect.localEulerAngles.z +=
      SelfRotateSpeed * deltaTime * (SelfRotateDirection ? -1.0f : 1.0f);
}

// A dying monster counts as lost even while its object still exists; a target without a Monster
// component is lost only when the reference is empty.
bool SkillMovement::TargetLost() const {
  engine::GameObject* target = TargetTransform.get();
  if (!target) return true;
  const Monster* monster = target->GetComponent<Monster>();
  return monster && monster->isDeadly;
}

void SkillMovement::Step(float deltaTime) {
  engine::Vector2& position = gameObject()->rect.anchoredPosition;
  auto step = [&] { return Direction.normalized() * MoveSpeed * deltaTime; };
  // Callbacks may dispose the fired skill; nothing more happens to a destroyed object.
  auto gone = [&] { return IsDestroyed() || !gameObject(); };

  switch (MovementType) {
    case SkillMovementType::none:
      break;
    case SkillMovementType::Linear:
      position += step();
      break;
    case SkillMovementType::ToPoint: {
      position += step();
      engine::Vector2 toDestination = (TargetPoint + TargetOffset - position).normalized();
      // Both are unit vectors, equal on the way and opposite once the point is passed. From x 95,
      // a step of 10 towards 100 ends at 105, and (-1, 0) lies 2 away from (1, 0).
      if (engine::Vector2::Distance(toDestination, Direction.normalized()) > 0.1f && OnArrived)
        OnArrived();
      break;
    }
    case SkillMovementType::ToPointParabola:
      ySpeed -= gravity * deltaTime;
      position += step() + engine::Vector2{0, ySpeed};
      if (movementTime - toPointTime >= 0 && OnArrived) OnArrived();
      break;
    case SkillMovementType::ToObject:
      if (TargetLost()) {
        if (OnTargetLost) OnTargetLost();
        if (gone()) return;
      } else {
        engine::Vector2 destination = TargetTransform->rect.anchoredPosition + TargetOffset;
        Direction = (destination - position).normalized();
      }
      gameObject()->rect.anchoredPosition += step();
      break;
    case SkillMovementType::Boomerang: {
      // Only the part of this step before 2.5 × t accelerates, so the final speed is
      // BaseMoveSpeed + a × 2.5 t at any frame rate.
      float end = t * 2.5f;
      float before = movementTime - deltaTime;
      // movementTime already includes this step. With t 1, a step from 2.4 to 2.6 seconds
      // accelerates for only 0.1 seconds.
      if (before < end) MoveSpeed += a() * (std::min(movementTime, end) - before);
      position += step();
      break;
    }
    case SkillMovementType::Revolution:
      nowRevolutionAngle += BaseRevolutionSpeed * deltaTime;
      position = OnCircle(nowRevolutionAngle, RevolutionRadius);
      break;
    case SkillMovementType::Spiral:
      nowSpiralRadius += MoveSpeed * deltaTime;
      // Loses about a quarter of its value per second until it is down to a quarter of the start
      // speed, so 360 settles near 90.
      if (nowRevolutionSpeed > BaseRevolutionSpeed * 0.25f)
        nowRevolutionSpeed -= nowRevolutionSpeed * deltaTime * 0.25f;
      nowRevolutionAngle += nowRevolutionSpeed * deltaTime;
      position = OnCircle(nowRevolutionAngle, nowSpiralRadius);
      break;
  }
}

void SkillMovement::RemoveMovement() {
  // The flag also blocks a later start and keeps a start that is still in its first step from
  // joining the scheduler.
  removed_ = true;
  movementKey.Remove();
}

}  // namespace dispeller
