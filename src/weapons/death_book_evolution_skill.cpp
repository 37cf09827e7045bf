/*
 * Replaces the plain death book's distance test with a test on a ring around the skill, while
 * flight, scaling and ending stay with the base class. The base tick refills `attackTargets` and
 * then calls `HitTargets`, which takes each book's current angle from its `SkillMovement`.
 */
#include "weapons/death_book_evolution_skill.h"

#include <cmath>

#include "battlefield/attack_target.h"
#include "battlefield/projectile_motion.h"
#include "data/calculate_center.h"
#include "frame/delay_destroy.h"
#include "platform/engine/game_object.h"
#include "weapons/skill_part_helpers.h"

namespace dispeller {

// `fmod` leaves a value strictly between −360 and 360, so one correction is enough: 270 becomes
// −90 and −200 becomes 160. An input of −180 is moved to 180, which gives each direction a single
// value.
float DeathBookEvolutionSkill::ReduceAngle(float angle) {
  float reduced = std::fmod(angle, 360.0f);
  if (reduced > 180) reduced -= 360;
  if (reduced <= -180) reduced += 360;
  return reduced;
}

bool DeathBookEvolutionSkill::InSweptRing(engine::Vector2 center, float bookAngle,
                                          engine::Vector2 targetCenter, float radius) {
  const engine::Vector2 offset = targetCenter - center;
  // The target's bearing relative to the book must lie strictly between −180 and 0. With the book
  // at 30° and the target at 350°, 320 reduces to −40 and passes; a target at 60° gives 30 and
  // fails.
  const float m = ReduceAngle(CalculateCenter::ToAnglesFromV2(offset) - bookAngle);
  if (!(-180 < m && m < 0)) return false;
  const float distance = offset.magnitude();
  // A target of radius 20 gives 30, so distances from 190 to 250 count.
  const float half = radius + kRingMargin;
  return distance >= kRevolutionRadius - half && distance <= kRevolutionRadius + half;
}

void DeathBookEvolutionSkill::HitTargets() {
  const engine::Vector2 center = Position();
  for (IAttackTarget* target : attackTargets) {
    const std::string& key = target->GetObjKey();
    if (!target->GetUiTransform()) continue;
    for (const auto& ref : books) {
      engine::GameObject* book = ref.get();
      SkillMovement* motion = book ? book->GetComponent<SkillMovement>() : nullptr;
      if (!motion) continue;
      if (IsLocked(lastAttackTargets, key)) continue;
      if (!InSweptRing(center, motion->nowRevolutionAngle, target->GetCenterPosition(),
                       target->GetMaterialRadius()))
        continue;
      // The lock holds against all books, so the loop can stop at the first one that strikes.
      LockTarget(lastAttackTargets, key, kEvolutionLockTime);
      Hit(*target, kKnockBack);
      // The hit may have killed and removed the target: the blast goes only onto a live one.
      if (engine::GameObject* struck = TargetObject(*target))
        if (engine::GameObject* blast = CopyPart(*this, explPart.get(), struck))
          blast->AddComponent<DelayDestroy>()->DelayDestroyInTime(kBlastLifetime, nullptr);
      break;
    }
  }
}

}  // namespace dispeller
