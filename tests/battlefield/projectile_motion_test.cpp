/*
 * Drives SkillMovement components with hand-picked time steps and compares speed, position, facing
 * and callback counts with numbers worked out in advance. A motion test builds its object through
 * Make, fills in the motion's fields, calls StartMovement and then MovementUpdate with explicit
 * seconds. That order matters: StartMovement derives working values such as a, toPointTime and
 * Direction from those fields and already runs a step of its own. The last test leaves starting
 * and stepping to the engine and the scheduler, so it covers registration, the game clock and
 * removal.
 */
#include "battlefield/projectile_motion.h"

#include <gtest/gtest.h>

#include "battlefield/monster.h"
#include "frame/active_manager.h"
#include "frame/frame_world.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

using dispeller::ActiveType;
using dispeller::SkillMovement;
using dispeller::SkillMovementType;
using engine::GameObject;
using engine::Vector2;

namespace {

class ProjectileMotionTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    // Made before any motion exists, because motions enter this scheduler's SkillMovement lane,
    // whose count two tests read.
    scheduler = MakeScheduler();
  }

  /// A moving object at `position` with its motion attached but not started.
  SkillMovement* Make(SkillMovementType type, Vector2 position = {0, 0}) {
    GameObject* object = GameObject::Create("skill");
    object->rect.anchoredPosition = position;
    auto* motion = object->AddComponent<SkillMovement>();
    motion->MovementType = type;
    return motion;
  }
  static Vector2 Position(const SkillMovement* motion) {
    return motion->gameObject()->rect.anchoredPosition;
  }

  dispeller::ActiveManager* scheduler = nullptr;
};

TEST_F(ProjectileMotionTest, BoomerangSpeedFollowsItsAccelerationUntilTwoAndAHalfT) {
  struct Case {
    float baseSpeed, length;
    float a;
    float speedAt075, speedAt25;
  };
  // Both rows fit a path that covers `length` in the first second: 600 × 1 − 800 × 1² / 2 = 200,
  // and 100 × 1 + 0 = 100.
  const Case cases[] = {
      {600, 200, -800, 0, -1400},  // rises, stops at 0.75 s, flies back
      {100, 100, 0, 100, 100},     // no acceleration: straight on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseSpeed);
    SkillMovement* motion = Make(SkillMovementType::Boomerang);
    motion->BaseMoveSpeed = c.baseSpeed;
    motion->BoomerangLength = c.length;
    motion->StartMovement();
    EXPECT_FLOAT_EQ(motion->a(), c.a);
    // Three quarter-second steps reach 0.75 s, where 600 − 800 × 0.75 = 0, the turning point of
    // the first row.
    for (int i = 0; i < 3; ++i) motion->MovementUpdate(0.25f);
    EXPECT_NEAR(motion->MoveSpeed, c.speedAt075, 1e-3);
    // Seven more steps reach 2.5 s exactly: 600 − 800 × 2.5 = −1400.
    for (int i = 0; i < 7; ++i) motion->MovementUpdate(0.25f);
    EXPECT_NEAR(motion->MoveSpeed, c.speedAt25, 1e-3);
    // A step that straddles 2.5 s and later steps no longer accelerate.
    motion->MovementUpdate(0.3f);
    motion->MovementUpdate(1);
    EXPECT_NEAR(motion->MoveSpeed, c.speedAt25, 1e-3);
  }
}

TEST_F(ProjectileMotionTest, BoomerangFinalSpeedDoesNotDependOnTheFrameRate) {
  // The step of 0.4 s does not divide 2.5 s: six steps reach 2.4 s and the seventh crosses the
  // limit. Only 0.1 s of that step may accelerate; counting it whole would end at 600 − 800 × 2.8
  // = −1640 instead of −1400.
  for (float dt : {1.0f / 60, 1.0f / 30, 0.4f}) {
    SCOPED_TRACE(dt);
    SkillMovement* motion = Make(SkillMovementType::Boomerang);
    motion->BaseMoveSpeed = 600;
    motion->BoomerangLength = 200;
    motion->StartMovement();
    while (motion->movementTime < 3) motion->MovementUpdate(dt);
    EXPECT_NEAR(motion->MoveSpeed, -1400, 0.05);
  }
}

TEST_F(ProjectileMotionTest, StraightBoomerangKeepsItsSpeedAndLine) {
  SkillMovement* motion = Make(SkillMovementType::Boomerang, {10, 20});
  motion->BaseMoveSpeed = 100;
  motion->BoomerangLength = 100;
  motion->StartMovement();
  // Twelve steps make 3 s, so the flight also runs past the 2.5 s limit: 10 + 100 × 3 = 310.
  // Direction is left at its default, which points along +x.
  for (int i = 0; i < 12; ++i) motion->MovementUpdate(0.25f);
  EXPECT_NEAR(Position(motion).x, 310, 1e-3);
  EXPECT_NEAR(Position(motion).y, 20, 1e-3);
}

TEST_F(ProjectileMotionTest, SpiralTurningDecaysToAQuarterThenStops) {
  SkillMovement* motion = Make(SkillMovementType::Spiral);
  motion->BaseRevolutionSpeed = 150;
  motion->BaseMoveSpeed = 40;
  motion->StartMovement();
  EXPECT_FLOAT_EQ(motion->nowRevolutionSpeed, 150);

  float previous = motion->nowRevolutionSpeed;
  int decaying = 0;
  // 200 steps of 0.25 s are 50 s, long enough for the turn rate to settle and then stay put for
  // the rest of the run.
  for (int i = 0; i < 200; ++i) {
    motion->MovementUpdate(0.25f);
    if (motion->nowRevolutionSpeed < previous) {
      ++decaying;
      // Every decay starts from above the quarter of the start rate.
      EXPECT_GT(previous, 37.5f);
    }
    previous = motion->nowRevolutionSpeed;
  }
  EXPECT_GT(decaying, 10);
  EXPECT_LE(motion->nowRevolutionSpeed, 37.5f);
  // The last decay starts above 37.5 and may take off at most 0.25 × 0.25 = 6.25 % of the rate, so
  // the final value lies between about 35.16 and 37.5.
  EXPECT_GT(motion->nowRevolutionSpeed, 37.5f * (1 - 0.25f * 0.25f));
  // The radius opens at the constant speed: 40 × 50 s.
  EXPECT_NEAR(motion->nowSpiralRadius, 2000, 1e-2);
  EXPECT_NEAR(Position(motion).magnitude(), 2000, 1e-1);
}

TEST_F(ProjectileMotionTest, ParabolaPlansItsFlightAndArrivesOnTime) {
  SkillMovement* motion = Make(SkillMovementType::ToPointParabola);
  motion->TargetPoint = {300, 0};
  motion->BaseMoveSpeed = 300;
  int arrivals = 0;
  motion->OnArrived = [&] { ++arrivals; };
  // The flight time is distance over speed, 300 / 300 = 1 s. The vertical speed starts at 10 and
  // has to fall to −10 within that second, so that the rise and the fall cancel out.
  motion->StartMovement();
  EXPECT_FLOAT_EQ(motion->toPointTime, 1);
  EXPECT_FLOAT_EQ(motion->ySpeed, 10);

  for (int i = 0; i < 3; ++i) motion->MovementUpdate(0.25f);
  EXPECT_EQ(arrivals, 0);
  motion->MovementUpdate(0.25f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_NEAR(Position(motion).x, 300, 1e-3);
  // The vertical step is added unscaled each step: 10 (start) + 5 + 0 − 5 − 10.
  EXPECT_NEAR(Position(motion).y, 0, 1e-3);
  // Arrival is reported again on each step past the end, so a handler that must act once has to
  // end the motion or keep its own flag.
  motion->MovementUpdate(0.25f);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(ProjectileMotionTest, ToPointArrivesOnceTheDestinationIsBehind) {
  SkillMovement* motion = Make(SkillMovementType::ToPoint, {0, 0});
  motion->TargetPoint = {90, 0};
  // The offset is added to the point, which puts the destination at (100, 0), not at 90. With 40
  // per step the object is still short of it at 80 and beyond it at 120.
  motion->TargetOffset = {10, 0};
  motion->BaseMoveSpeed = 40;
  int arrivals = 0;
  motion->OnArrived = [&] { ++arrivals; };
  motion->StartMovement();
  EXPECT_EQ(motion->Direction, (Vector2{1, 0}));
  motion->MovementUpdate(1);  // at 40
  motion->MovementUpdate(1);  // at 80
  EXPECT_EQ(arrivals, 0);
  motion->MovementUpdate(1);  // at 120: past 100
  EXPECT_EQ(arrivals, 1);
  motion->MovementUpdate(1);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(ProjectileMotionTest, ToObjectHomesAndFliesOnWhileTheTargetIsLost) {
  GameObject* target = GameObject::Create("monster");
  target->rect.anchoredPosition = {0, 100};
  // The Monster component carries the death flag that the motion consults; a target without one,
  // as in the next test, is followed too.
  auto* monster = target->AddComponent<dispeller::Monster>();

  SkillMovement* motion = Make(SkillMovementType::ToObject);
  motion->TargetTransform = target->ref();
  motion->TargetOffset = {0, 0};
  motion->BaseMoveSpeed = 10;
  int lost = 0;
  motion->OnTargetLost = [&] { ++lost; };
  motion->StartMovement();
  motion->MovementUpdate(1);
  EXPECT_NEAR(Position(motion).y, 10, 1e-4);

  // The target moves aside: the object turns to it.
  target->rect.anchoredPosition = {10, 10};
  // From (0, 10) the target now lies 10 away along +x, exactly one step, so the object lands on it
  // and its last direction becomes (1, 0).
  motion->MovementUpdate(1);
  EXPECT_NEAR(Position(motion).x, 10, 1e-4);
  EXPECT_NEAR(Position(motion).y, 10, 1e-4);
  EXPECT_EQ(lost, 0);

  // A dead monster counts as lost, every step, and the last direction (+x) holds.
  target->rect.anchoredPosition = {0, 500};
  monster->isDeadly = true;
  // Two steps of 10 along the kept direction take x from 10 to 30. The dead monster's new place at
  // y = 500 must not pull the object upwards.
  motion->MovementUpdate(1);
  motion->MovementUpdate(1);
  EXPECT_EQ(lost, 2);
  EXPECT_NEAR(Position(motion).x, 30, 1e-4);
  EXPECT_NEAR(Position(motion).y, 10, 1e-4);

  // A target that no longer exists, too.
  GameObject::Destroy(target);
  motion->MovementUpdate(1);
  EXPECT_EQ(lost, 3);
  EXPECT_NEAR(Position(motion).x, 40, 1e-4);
}

TEST_F(ProjectileMotionTest, ToObjectTargetLostMayRetargetOrDisposeWithinTheStep) {
  GameObject* other = GameObject::Create("other");
  other->rect.anchoredPosition = {-100, 0};
  SkillMovement* motion = Make(SkillMovementType::ToObject);
  motion->BaseMoveSpeed = 10;
  // The callback runs inside the step that found no target, and the new target has to be picked up
  // without another start.
  motion->OnTargetLost = [&] { motion->TargetTransform = other->ref(); };
  motion->StartMovement();  // no target at the start step: it retargets at once
  EXPECT_EQ(motion->TargetTransform.get(), other);
  // One step of 10 towards (−100, 0) gives −10, which also shows that the start step itself
  // covered no distance.
  motion->MovementUpdate(1);
  EXPECT_NEAR(Position(motion).x, -10, 1e-4);

  SkillMovement* doomed = Make(SkillMovementType::ToObject);
  GameObject* object = doomed->gameObject();
  // Destroys the object whose own motion is running the callback, so the step must stop there and
  // not go on moving it. The pointer is captured by value, which keeps the lambda independent of
  // the motion.
  doomed->OnTargetLost = [object] { GameObject::Destroy(object); };
  doomed->StartMovement();
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_EQ(scheduler->LaneCount(ActiveType::SkillMovement), 1u);  // only the first motion
}

TEST_F(ProjectileMotionTest, RevolutionCirclesTheParentOrigin) {
  SkillMovement* motion = Make(SkillMovementType::Revolution, {500, 500});
  motion->BaseRevolutionSpeed = 90;
  motion->RevolutionRadius = 200;
  motion->nowRevolutionAngle = 0;
  // The start step already places the object on the circle at angle 0, that is (200, 0), and the
  // authored position (500, 500) is dropped. One second at 90 degrees then leads counterclockwise
  // to (0, 200).
  motion->StartMovement();
  EXPECT_NEAR(Position(motion).x, 200, 1e-3);
  EXPECT_NEAR(Position(motion).y, 0, 1e-3);
  motion->MovementUpdate(1);
  EXPECT_NEAR(Position(motion).x, 0, 1e-3);
  EXPECT_NEAR(Position(motion).y, 200, 1e-3);
}

TEST_F(ProjectileMotionTest, TurningFacesOrSpins) {
  SkillMovement* facing = Make(SkillMovementType::Linear);
  facing->ObjectDirection = {0, -1};
  facing->StartMovement();
  // Facing angles are given in the range from 0 up to 360, hence 270 for straight down and not
  // −90.
  EXPECT_FLOAT_EQ(facing->gameObject()->rect.localEulerAngles.z, 270);

  SkillMovement* follow = Make(SkillMovementType::Linear);
  follow->isObjectFollowDirection = true;
  follow->isSelfRotate = true;  // following wins over spinning
  follow->Direction = {-1, 0};
  follow->StartMovement();
  // Half a second of spinning would add to the angle, so an unchanged 180 proves that the spin was
  // left out.
  follow->MovementUpdate(0.5f);
  EXPECT_FLOAT_EQ(follow->gameObject()->rect.localEulerAngles.z, 180);

  SkillMovement* spin = Make(SkillMovementType::none);
  spin->isSelfRotate = true;
  spin->isSelfRotateFollowDirection = true;
  spin->Direction = {-1, 0};  // flying left: clockwise
  spin->StartMovement();
  // A quarter second turns the object by 180 degrees. Unlike facing, spinning adds signed amounts:
  // −180 while flying left, then +180 back to 0 once the direction points right.
  spin->MovementUpdate(0.25f);
  EXPECT_FLOAT_EQ(spin->gameObject()->rect.localEulerAngles.z, -180);
  EXPECT_TRUE(spin->SelfRotateDirection);
  spin->Direction = {1, 0};
  spin->MovementUpdate(0.25f);
  EXPECT_FLOAT_EQ(spin->gameObject()->rect.localEulerAngles.z, 0);
  EXPECT_EQ(Position(spin), (Vector2{0, 0}));  // `none` never moves
}

TEST_F(ProjectileMotionTest, ZeroDirectionStaysInPlace) {
  SkillMovement* motion = Make(SkillMovementType::Linear, {5, 5});
  motion->Direction = {0, 0};
  motion->BaseMoveSpeed = 300;
  motion->isObjectFollowDirection = true;
  motion->StartMovement();
  // A zero vector has no unit vector and no angle; both position and rotation must keep their
  // values and not turn into not-a-number.
  motion->MovementUpdate(1);
  EXPECT_EQ(Position(motion), (Vector2{5, 5}));
  EXPECT_EQ(motion->gameObject()->rect.localEulerAngles.z, 0);
}

TEST_F(ProjectileMotionTest, SchedulerStepsWithTheGameClockAndStopsWhenPausedOrRemoved) {
  scheduler->StartUpdate();
  SkillMovement* motion = Make(SkillMovementType::Linear);
  motion->BaseMoveSpeed = 100;
  motion->MoveSpeedScale = 2;
  motion->isSelfRotate = true;
  Steps(1);  // the engine starts it before its first frame
  ASSERT_TRUE(motion->started());
  EXPECT_FALSE(motion->movementKey.key().empty());
  // The scale counts twice: starting stores 100 × 2 = 200 as MoveSpeed, and each step multiplies
  // by the scale again.
  EXPECT_FLOAT_EQ(motion->MoveSpeed, 200);
  float x = Position(motion).x;
  Steps(2);
  EXPECT_NEAR(Position(motion).x - x, 100, 1e-3);  // 200 × 2 × 0.25 s

  dispeller::TimeManager::Instance().Pause();
  x = Position(motion).x;
  float angle = motion->gameObject()->rect.localEulerAngles.z;
  Steps(4);
  // Compared exactly, since a paused clock must add nothing at all, not even a rounding error.
  EXPECT_EQ(Position(motion).x, x);
  EXPECT_EQ(motion->gameObject()->rect.localEulerAngles.z, angle);
  dispeller::TimeManager::Instance().Resume();

  // Clearing isMoving holds the motion but keeps it registered, so setting it again resumes
  // without a new start.
  motion->isMoving = false;
  Steps(2);
  EXPECT_EQ(Position(motion).x, x);
  motion->isMoving = true;
  Steps(1);
  EXPECT_GT(Position(motion).x, x);

  GameObject::Destroy(motion->gameObject());
  Steps(1);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::SkillMovement), 0u);
}

}  // namespace
