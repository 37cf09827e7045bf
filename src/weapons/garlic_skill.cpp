/*
 * Moves the aura with its sponsor and pulses damage around it from a tick that Send joins and
 * Dispose removes.
 */
#include "weapons/garlic_skill.h"

#include "battlefield/attack_target.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "weapons/skill_part_helpers.h"

namespace dispeller {

void GarlicSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Range = GetRange();
  RangeScale = GetRangeScale();
  // The size is set once per aura, so a changed range shows only on a newly sent one.
  ScaleFirstChild(gameObject(), RangeScale);
  pulseTime = TimeManager::time;
  funcKey = JoinTick([this] { Tick(); });
}

void GarlicSkill::Tick() {
  FollowSponsor(*this);
  const float now = TimeManager::time;
  if (!(now - pulseTime > kPulsePeriod)) return;
  // Advancing by the period instead of to `now` keeps the rhythm: last due at 10 s and ticked at
  // 10.52 s, the next pulse is due after 11 s, not 11.02 s.
  pulseTime += kPulsePeriod;
  const engine::Vector2 center = Position();
  ScanTargetsNear(attackTargets, center, center, Range);
  for (IAttackTarget* target : attackTargets)
    if (IsTouched(*target, center, Range)) Hit(*target, kKnockBack);
}

void GarlicSkill::Dispose(bool disposing) {
  RemoveEntry(funcKey);
  attackTargets.clear();
  Skill::Dispose(disposing);
}

}  // namespace dispeller
