#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frame/active_handle.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Kind of motion of a `SkillMovement`.
enum class SkillMovementType : int32_t {
  none = 0,
  Linear = 1,
  ToPoint = 2,
  ToPointParabola = 3,
  ToObject = 4,
  Boomerang = 5,
  Revolution = 6,
  Spiral = 7,
};

/// Motion component that makes a fired skill, a projectile inside one, or a pickup flying to the
/// hero move and turn: in a straight line, to a point, on a thrown arc, homing on an object, out
/// and back, in a circle around its parent's origin, or on an opening spiral. It only moves and
/// turns; hits are the weapon's business.
///
/// Units: positions are anchored positions (map units) in the space of the object's parent,
/// angles degrees, times and speeds per second of the game clock.
///
/// Lifecycle: attach it, set the fields, then it starts (the engine's `Start` before the first
/// frame, or an explicit `StartMovement()`; only the first of them counts). Starting sets
/// `MoveSpeed`, aims, runs one step with delta 0 and joins a per-frame entry in scheduler lane
/// `SkillMovement` that steps with the game clock's delta while `isMoving`. `RemoveMovement()`
/// stops it for good; destroying the object does the same. The fields may be changed at any
/// time; the next step uses them.
class SkillMovement : public engine::Component {
 public:
  SkillMovementType MovementType = SkillMovementType::none;
  /// Motion runs only while true; false pauses without removing the entry.
  bool isMoving = true;
  /// When not zero at start, the object is turned once to face it.
  engine::Vector2 ObjectDirection{0, 0};
  /// Turn the object every step to face `Direction`.
  bool isObjectFollowDirection = false;
  /// Spin the object (only when not following the direction).
  bool isSelfRotate = false;
  /// Degrees per second.
  float SelfRotateSpeed = 720;
  /// false: the angle grows (counter-clockwise); true: it shrinks (clockwise).
  bool SelfRotateDirection = false;
  /// Choose the spin sense from the flight direction every step (left: clockwise).
  bool isSelfRotateFollowDirection = false;
  /// Flight direction (normalised when used; (0, 0) stays in place).
  engine::Vector2 Direction{1, 0};
  /// Speed set by the weapon, map units per second.
  float BaseMoveSpeed = 0;
  float MoveSpeedScale = 1;
  /// Current speed: `BaseMoveSpeed` × `MoveSpeedScale` at start, then changed by `Boomerang`.
  float MoveSpeed = 0;
  /// Destination of `ToPoint` and `ToPointParabola`.
  engine::Vector2 TargetPoint{0, 0};
  /// Called on arrival (`ToPoint`: every step while the destination lies behind;
  /// `ToPointParabola`: every step once the planned time has passed).
  std::function<void()> OnArrived = [] {};
  /// Fall rate of the arc's vertical step per second.
  float gravity = 20;
  /// Planned flight time of the arc, seconds.
  float toPointTime = 0;
  /// Current vertical step of the arc, map units per step (not scaled by the delta).
  float ySpeed = 0;
  /// Object followed by `ToObject` (its anchored position).
  engine::Ref<engine::GameObject> TargetTransform;
  /// Offset added to the destination or to the followed object's position.
  engine::Vector2 TargetOffset{0, 0};
  /// Called every step while the followed object is missing or a dead monster; the object
  /// keeps flying in its last direction meanwhile.
  std::function<void()> OnTargetLost = [] {};
  /// Distance parameter of `Boomerang`, map units.
  float BoomerangLength = 0;
  /// Time parameter of `Boomerang`, seconds; the speed changes until 2.5 × `t`.
  float t = 1;
  /// Angular speed of `Revolution` and start speed of `Spiral`, degrees per second.
  float BaseRevolutionSpeed = 0;
  float RevolutionRadius = 0;
  /// Current angle on the circle or spiral (the weapon sets the start angle).
  float nowRevolutionAngle = 0;
  float nowSpiralRadius = 0;
  /// Current angular speed of `Spiral`.
  float nowRevolutionSpeed = 0;
  /// Seconds of motion so far.
  float movementTime = 0;
  /// The per-frame scheduler entry; empty before the start and after removal.
  ActiveHandle movementKey;

  /// `Boomerang`'s acceleration: (`BoomerangLength` − `BaseMoveSpeed` × `t`) × 2 / `t`²
  /// (0 when `t` is 0).
  float a() const;

  /// Starts the motion (see the class comment); later calls do nothing.
  void StartMovement();
  /// One step of `deltaTime` game seconds: turning, then moving.
  void MovementUpdate(float deltaTime);
  /// Removes the per-frame entry; the object stops for good.
  void RemoveMovement();
  bool started() const { return started_; }

  void Start() override { StartMovement(); }
  void OnDestroy() override { RemoveMovement(); }

 private:
  void Turn(float deltaTime);
  void Step(float deltaTime);
  bool TargetLost() const;
  bool started_ = false;
  bool removed_ = false;
};

}  // namespace dispeller
