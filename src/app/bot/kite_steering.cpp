#include "app/bot/kite_steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dispeller {
namespace {

using engine::Vector2;

// Walkers further than this are ignored; closer ones push the harder the smaller the gap.
constexpr float kThreatRange = 650;
constexpr float kGapUnit = 120;
constexpr float kMaxPush = 12;
constexpr float kBossWeight = 3;
// A flying monster is dodged while its path passes this close and it is this near.
constexpr float kFlyPathWidth = 260;
constexpr float kFlyRange = 1000;
// Pickups further than this are not worth a detour; each walker near one makes it look further.
constexpr float kPickupRange = 1100;
constexpr float kChestRange = 5000;
constexpr float kCrowdRadius = 220;
constexpr float kCrowdPenalty = 450;
// Engaging: with at most this many walkers this near and at least this share of health, the
// hero stands this far beside the nearest walker (beyond its radius), level with it.
constexpr int kEngageCrowd = 3;
constexpr float kEngageRange = 450;
constexpr float kEngageHealth = 0.5f;
constexpr float kEngageGap = 110;
constexpr float kEngageArrived = 25;
// Weights of the three urges.
constexpr float kPullWeight = 1.0f;
constexpr float kPushWeight = 1.6f;
constexpr float kCircleWeight = 0.8f;

Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

Vector2 FlyDodge(const SteeringScene& scene, const SteeringFoe& foe) {
  const float speed = foe.velocity.magnitude();
  const Vector2 toHero = scene.hero - foe.position;
  if (speed < 1 || toHero.magnitude() > kFlyRange) return {};
  const Vector2 heading = foe.velocity * (1 / speed);
  const float ahead = Dot(toHero, heading);
  if (ahead <= 0) return {};  // it has passed
  const Vector2 lateral = toHero - heading * ahead;
  const float offset = lateral.magnitude();
  if (offset > kFlyPathWidth + foe.radius) return {};
  const Vector2 side = offset > 1 ? lateral * (1 / offset) : Perpendicular(heading);
  return side * (3 * (1 - offset / (kFlyPathWidth + foe.radius)) + 0.5f);
}

Vector2 Push(const SteeringScene& scene, const SteeringFoe& foe) {
  const Vector2 away = scene.hero - foe.position;
  const float distance = away.magnitude();
  if (distance > kThreatRange) return {};
  if (distance < 1) return {1, 0};
  const float gap = std::max(distance - foe.radius - scene.heroRadius, 1.0f) / kGapUnit;
  const float weight = std::min(kMaxPush, (foe.boss ? kBossWeight : 1) / (gap * gap));
  return away * (weight / distance);
}

int CrowdNear(const SteeringScene& scene, Vector2 point) {
  int crowd = 0;
  for (const SteeringFoe& foe : scene.foes)
    if (!foe.flying && Vector2::Distance(foe.position, point) < kCrowdRadius + foe.radius) ++crowd;
  return crowd;
}

// The chest or pickup worth walking to, if any.
bool ChooseTarget(const SteeringScene& scene, Vector2& target) {
  float best = std::numeric_limits<float>::max();
  for (Vector2 chest : scene.chests) {
    const float distance = Vector2::Distance(chest, scene.hero);
    if (distance < kChestRange && distance < best) {
      best = distance;
      target = chest;
    }
  }
  if (best < std::numeric_limits<float>::max()) return true;
  for (Vector2 pickup : scene.pickups) {
    const float distance = Vector2::Distance(pickup, scene.hero);
    if (distance > kPickupRange) continue;
    const float score = distance + kCrowdPenalty * static_cast<float>(CrowdNear(scene, pickup));
    if (score < best) {
      best = score;
      target = pickup;
    }
  }
  return best < std::numeric_limits<float>::max();
}

// The nearest walker (not a boss) when few are near and the hero is healthy; null otherwise.
const SteeringFoe* EngageTarget(const SteeringScene& scene) {
  if (scene.health < kEngageHealth) return nullptr;
  const SteeringFoe* nearest = nullptr;
  int near = 0;
  for (const SteeringFoe& foe : scene.foes) {
    if (foe.flying) continue;
    const float distance = Vector2::Distance(foe.position, scene.hero);
    if (distance > kEngageRange) continue;
    if (foe.boss || ++near > kEngageCrowd) return nullptr;
    if (!nearest || distance < Vector2::Distance(nearest->position, scene.hero)) nearest = &foe;
  }
  return nearest;
}

// Towards the place level with `foe` on the hero's side of it; zero once there, so the hero
// stands facing it (it faced the way it last walked, towards the foe).
Vector2 Engage(const SteeringScene& scene, const SteeringFoe& foe) {
  const float side = scene.hero.x >= foe.position.x ? 1.0f : -1.0f;
  const Vector2 spot = foe.position + Vector2{side * (foe.radius + kEngageGap), 0};
  const Vector2 toSpot = spot - scene.hero;
  if (toSpot.magnitude() < kEngageArrived) return {};
  return toSpot.normalized();
}

}  // namespace

Vector2 KiteDirection(const SteeringScene& scene) {
  Vector2 push, dodge, centroid;
  int walkers = 0;
  for (const SteeringFoe& foe : scene.foes) {
    if (foe.flying) {
      dodge = dodge + FlyDodge(scene, foe);
    } else {
      push = push + Push(scene, foe);
      centroid = centroid + foe.position;
      ++walkers;
    }
  }
  Vector2 pull;
  Vector2 target;
  if (ChooseTarget(scene, target)) pull = (target - scene.hero).normalized();
  const SteeringFoe* foe = EngageTarget(scene);
  const bool pickupFirst = pull.magnitude() > 0 && foe &&
                           Vector2::Distance(target, scene.hero) <
                               Vector2::Distance(foe->position, scene.hero);
  if (foe && scene.chests.empty() && !pickupFirst) {
    const Vector2 wanted = Engage(scene, *foe) + dodge;
    return wanted.magnitude() < 0.05f ? Vector2{} : wanted.normalized();
  }

  // Circling: a sideways urge around the nearby horde (always the same way round), so the hero
  // orbits it instead of running off and meeting the monsters that spawn ahead.
  Vector2 circle;
  const float pressure = push.magnitude();
  if (pressure > 0.01f) {
    circle = Perpendicular(push * (1 / pressure)) * std::min(pressure, 1.0f);
  } else if (walkers > 0 && pull.magnitude() == 0) {
    const Vector2 fromHorde = scene.hero - centroid * (1.0f / static_cast<float>(walkers));
    if (fromHorde.magnitude() > 1) circle = Perpendicular(fromHorde.normalized());
  }

  const Vector2 wanted = pull * kPullWeight + push * kPushWeight + circle * kCircleWeight + dodge;
  if (wanted.magnitude() < 0.05f) return {};
  return wanted.normalized();
}

}  // namespace dispeller
