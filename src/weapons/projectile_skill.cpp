/*
 * Runs the per-frame pass of a fired projectile and the hit loop shared by the contact blades.
 * `Launch` places the blade, takes its damage and empties the lock; `StartTick` then has `Tick`
 * scan around the blade, skip what is out of touch or still locked, and lock and hit the rest.
 * Disposal goes from the derived class down: locks first, then the tick entry, then the base
 * clean-up.
 */
#include "weapons/projectile_skill.h"

#include "audio/audio_manager.h"
#include "battlefield/attack_target.h"
#include "battlefield/unit.h"
#include "platform/engine/game_object.h"

namespace dispeller {

void ProjectileSkill::Dispose(bool disposing) {
  RemoveEntry(funcKey);
  Skill::Dispose(disposing);
}

void ProjectileSkill::StartTick() {
  RemoveEntry(funcKey);
  funcKey = JoinTick([this] { Tick(); });
}

SkillMovement* ProjectileSkill::AddMotion(SkillMovementType type) {
  engine::GameObject* object = gameObject();
  if (!object) return nullptr;
  auto* motion = object->AddComponent<SkillMovement>();
  motion->MovementType = type;
  return motion;
}

engine::Vector2 ProjectileSkill::SponsorShootCenter() const {
  const Unit* sponsor = Sponsor.get();
  if (!sponsor || !sponsor->gameObject()) return Position();
  return sponsor->gameObject()->rect.anchoredPosition + sponsor->ShootCenterOffset;
}

void ProjectileSkill::PlaySkillSound(const std::string& name) {
  AudioManager::Instance().PlaySound(name);
}

void LockingProjectileSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  ProjectileSkill::Dispose(disposing);
}

void ContactProjectileSkill::Launch(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  lastAttackTargets.clear();
}

void ContactProjectileSkill::Tick() {
  const engine::Vector2 position = Position();
  const float reach = Range + ReachBonus();
  // The blade tests a single point, so its position serves as both corners of the scan rectangle.
  ScanTargetsNear(attackTargets, position, position, reach);
  for (IAttackTarget* target : attackTargets) {
    if (!IsTouched(*target, position, reach)) continue;
    const std::string& key = target->GetObjKey();
    if (IsLocked(lastAttackTargets, key)) continue;
    LockTarget(lastAttackTargets, key, kLockTime);
    Hit(*target, kKnockBack);
    // The loop must end with the blade: `Dispose()` destroys the object that owns `attackTargets`,
    // and a second target in touch must not be hit.
    if (EndsAtFirstHit()) {
      Dispose();
      return;
    }
  }
}

}  // namespace dispeller
