#include "app/bot/kite_steering.h"

#include <gtest/gtest.h>

namespace dispeller {
namespace {

using engine::Vector2;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

SteeringFoe Foe(Vector2 position, Vector2 velocity = {}, bool flying = false) {
  SteeringFoe foe;
  foe.position = position;
  foe.velocity = velocity;
  foe.flying = flying;
  return foe;
}

TEST(KiteSteering, KeepsAwayFromANearbyWalkerWhenHurt) {
  SteeringScene scene;
  scene.health = 0.3f;
  scene.foes.push_back(Foe({150, 0}));
  const Vector2 d = KiteDirection(scene);
  EXPECT_NEAR(d.magnitude(), 1, 1e-4);
  EXPECT_LT(d.x, -0.3f) << d.x << ", " << d.y;
}

TEST(KiteSteering, StepsOutOfAFlyingPacksPathInsteadOfRunningAlongIt) {
  SteeringScene scene;
  // A bat 600 units to the right flies straight at the hero, slightly below its line.
  scene.foes.push_back(Foe({600, -20}, {-300, 0}, true));
  const Vector2 d = KiteDirection(scene);
  EXPECT_GT(d.y, 0.7f) << d.x << ", " << d.y;
  // Once it has passed, it is no threat.
  scene.foes[0].position = {-300, -20};
  EXPECT_EQ(KiteDirection(scene).magnitude(), 0);
}

TEST(KiteSteering, WhenHealthyWalksUpLevelWithALoneWalkerAndStandsFacingIt) {
  SteeringScene scene;
  scene.hero = {300, 200};
  scene.foes.push_back(Foe({0, 0}));
  // The place beside it is at x = 40 + 110 on the hero's side, level with it.
  Vector2 d = KiteDirection(scene);
  EXPECT_NEAR(d.x, (150 - 300) / 250.0f, 1e-3);
  EXPECT_NEAR(d.y, -200 / 250.0f, 1e-3);
  scene.hero = {155, 5};
  EXPECT_EQ(KiteDirection(scene).magnitude(), 0) << "arrived: it stands";
  // A crowd is not engaged.
  for (float y : {-100.0f, 100.0f, 200.0f}) scene.foes.push_back(Foe({0, y}));
  EXPECT_GT(KiteDirection(scene).x, 0.3f);
}

TEST(KiteSteering, GoesForChestsFirstAndForPickupsAwayFromTheHorde) {
  SteeringScene scene;
  scene.health = 0.3f;
  scene.pickups = {{300, 0}, {0, 500}};
  // Three walkers crowd the nearer pickup (far enough not to push the hero).
  for (float y : {-60.0f, 0.0f, 60.0f}) scene.foes.push_back(Foe({450, y}));
  Vector2 d = KiteDirection(scene);
  EXPECT_GT(Dot(d, {0, 1}), 0.6f) << d.x << ", " << d.y;
  scene.chests = {{-2000, 0}};
  d = KiteDirection(scene);
  EXPECT_GT(Dot(d, {-1, 0}), 0.6f) << d.x << ", " << d.y;
}

TEST(KiteSteering, CirclesAHordeInsteadOfStanding) {
  SteeringScene scene;
  scene.foes.push_back(Foe({2000, 0}));
  const Vector2 d = KiteDirection(scene);
  EXPECT_NEAR(d.magnitude(), 1, 1e-4);
  EXPECT_NEAR(Dot(d, {1, 0}), 0, 0.1f) << "sideways around the horde";
}

}  // namespace
}  // namespace dispeller
