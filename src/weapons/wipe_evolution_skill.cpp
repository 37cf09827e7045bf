/*
 * Sends two slashes outwards after an opening sweep and hits what lies just ahead of them. `Send`
 * lets the base class set values and sides, starts both halves moving, sweeps once and then joins
 * `Tick`. A tick reads where the halves are now, tests the targets near them and ends the skill
 * when its game time is up. Both halves share the lock in `lastAttackTargets`, which is kept from
 * tick to tick.
 */
#include "weapons/wipe_evolution_skill.h"

#include <cmath>

#include "battlefield/attack_target.h"
#include "battlefield/projectile_motion.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "weapons/skill_part_helpers.h"

namespace dispeller {
namespace {

void Travel(engine::GameObject* half, engine::Vector2 direction, float speed) {
  if (!half) return;
  auto* motion = half->AddComponent<SkillMovement>();
  motion->MovementType = SkillMovementType::Linear;
  motion->Direction = direction;
  motion->BaseMoveSpeed = speed;
  motion->StartMovement();
}

}  // namespace

bool WipeEvolutionSkill::HalfHits(bool leftHalf, float halfX, float skillY, engine::Vector2 target,
                                  float r, float range) {
  const float w = r + range * 0.25f;
  if (!(std::fabs(target.y - skillY) <= w)) return false;  // a band offset that is no number misses
  // With r = 20 and range = 200, w is 70: a right half at x = 100 hits a target at 100 < x < 170,
  // while one exactly at 100 or 170 is missed.
  const float d = target.x - halfX;
  return leftHalf ? (-w < d && d < 0) : (0 < d && d < w);
}

void WipeEvolutionSkill::Send(Unit* sponsor) {
  Prepare(sponsor);
  ScaleFirstChild(wipePartLeft.get(), RangeScale);
  ScaleFirstChild(wipePartRight.get(), RangeScale);
  Travel(left.get(), {-1, 0}, kTravelSpeed);
  Travel(right.get(), {1, 0}, kTravelSpeed);
  lastAttackTargets.clear();
  startTime = TimeManager::time;
  // The sweep locks no target, so one it hits can be hit again by a half on the next tick.
  Sweep();
  func = JoinTick([this] { Tick(); });
}

void WipeEvolutionSkill::Tick() {
  const engine::Vector2 center = Position();
  engine::GameObject* leftHalf = LeftShown() ? left.get() : nullptr;
  engine::GameObject* rightHalf = RightShown() ? right.get() : nullptr;
  // A shown half reaches r + Range / 4 along each axis from its place on the skill's line; the
  // halves do not move during the tick.
  ContactArea area;
  for (engine::GameObject* half : {leftHalf, rightHalf})
    if (half) area.Add({half->rect.anchoredPosition.x + center.x, center.y});
  ScanTargetsNear(attackTargets, area, Range * 0.25f);
  for (IAttackTarget* target : attackTargets) {
    if (!target->GetUiTransform()) continue;
    const std::string& key = target->GetObjKey();
    const engine::Vector2 at = target->GetCenterPosition();
    const float r = target->GetMaterialRadius();
    for (engine::GameObject* half : {leftHalf, rightHalf}) {
      if (!half || IsLocked(lastAttackTargets, key)) continue;
      const float halfX = half->rect.anchoredPosition.x + center.x;
      // `half` is not null here, so with the left half hidden the comparison is false and the
      // right half still gets its own side.
      if (!HalfHits(half == leftHalf, halfX, center.y, at, r, Range)) continue;
      LockTarget(lastAttackTargets, key, kLockTime);
      Hit(*target, kKnockBack);
    }
  }
  // This has to stay the last step: `Dispose` removes the tick and clears the list the loop above
  // walks.
  if (TimeManager::time - startTime > kLifetime) Dispose();
}

void WipeEvolutionSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  WipeSkill::Dispose(disposing);
}

}  // namespace dispeller
