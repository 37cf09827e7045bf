/*
 * Fires one missile that chases the target nearest to the shoot centre and damages it once. `Send`
 * sets up the motion, then picks a target; when the motion reports the target lost, a new search
 * starts from the missile's own place. `Tick` ends the flight on contact, on timeout or without a
 * usable target.
 */
#include "weapons/follow_magic_skill.h"

#include "battlefield/attack_target.h"
#include "battlefield/unit.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"

namespace dispeller {

void FollowMagicSkill::Send(Unit* sponsor) {
  isCheckingOutScreen = false;
  PlaceAtSponsor(sponsor);
  PlaySkillSound("Skill_1001");
  OutDamage = GetSingleDamage();
  if (SkillMovement* motion = AddMotion(SkillMovementType::ToObject)) {
    motion->BaseMoveSpeed = Speed;
    motion->isObjectFollowDirection = true;
    motion->OnTargetLost = [this] { OnTargetLost(); };
    motion_ = motion->RefAs<SkillMovement>();
  }
  // Comes after the motion is stored, because `FollowNearest` hands the chosen target to
  // `motion_`.
  if (!FollowNearest(SponsorShootCenter())) {
    Dispose();
    return;
  }
  startTime_ = TimeManager::time;
  StartTick();
}

bool FollowMagicSkill::FollowNearest(engine::Vector2 from) {
  ScanTargets(attackTargets);
  IAttackTarget* nearest = nullptr;
  float best = 0;
  for (IAttackTarget* target : attackTargets) {
    const float distance = (target->GetCenterPosition() - from).magnitude();
    if (!nearest || distance < best) {
      nearest = target;
      best = distance;
    }
  }
  // With no targets scanned, `nearest` is null, the cast gives null and the search fails.
  auto* component = dynamic_cast<engine::Component*>(nearest);
  if (!component || !component->gameObject()) return false;
  target_ = component->RefAs<engine::Component>();
  if (SkillMovement* motion = motion_.get())
    motion->TargetTransform = component->gameObject()->ref();
  return true;
}

void FollowMagicSkill::OnTargetLost() {
  if (disposed) return;
  const Unit* sponsor = Sponsor.get();
  const engine::Vector2 offset = sponsor ? sponsor->ShootCenterOffset : engine::Vector2{0, 0};
  if (!FollowNearest(Position() + offset)) Dispose();
}

void FollowMagicSkill::Tick() {
  if (TimeManager::time - startTime_ > kLifeTime) {
    Dispose();
    return;
  }
  auto* target = dynamic_cast<IAttackTarget*>(target_.get());
  if (!target || !target->GetUiTransform()) {
    Dispose();
    return;
  }
  const float distance = (target->GetCenterPosition() - Position()).magnitude();
  // Contact lies deep inside the target: a radius of 60 gives 60 * 0.5 - 10 = 20, so distance 20
  // flies on and 19 hits.
  if (distance >= target->GetMaterialRadius() * 0.5f - 10) return;
  // The skill outlives the hit while the explosion plays; a tick still running could hit again.
  RemoveEntry(funcKey);
  Hit(*target, kKnockBack);
  PlaySkillSound("Skill_1001_2");
  if (engine::ParticleSystem* glow = skillPartical.get()) {
    glow->Stop();
    glow->gameObject()->SetActive(false);
  }
  if (engine::ParticleSystem* blast = explPartical.get()) {
    blast->gameObject()->SetActive(true);
    blast->Play();
  }
  if (SkillMovement* motion = motion_.get()) motion->RemoveMovement();
  DisposeLater(kExplosionTime);
}

}  // namespace dispeller
