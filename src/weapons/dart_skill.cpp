/*
 * Releases a ring of darts that spiral outwards and hit-tests them all from one tick. `Send` fills
 * `Darts` and joins the tick; each tick clears out retired darts, retires at most one that left
 * the screen, and otherwise tests targets against the active darts. The locks in
 * `lastAttackTargets` belong to the burst as a whole, not to a single dart. The skill ends once
 * the list is empty.
 */
#include "weapons/dart_skill.h"

#include "battlefield/attack_target.h"
#include "battlefield/projectile_motion.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace dispeller {

// The division is done first, in whole degrees: 7 darts stand 51 apart, so with a start of 10 the
// last one is at 316. The result is not wrapped and can pass 360. A count of zero or less gives
// the start angle and avoids dividing by zero.
int32_t DartSkill::DartAngle(int32_t count, int32_t index, int32_t startAngle) {
  return count > 0 ? 360 / count * index + startAngle : startAngle;
}

engine::GameObject* DartSkill::GetOneDart() { return MakeBurstProjectile(*this, bulletItem.get()); }

void DartSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  const int32_t count = GetBulletCount();
  const int32_t startAngle = engine::Random::Range(0, 360);
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* dart = GetOneDart();
    // Later copies would use the same template, so the loop stops at the first failure. If no dart
    // was made, the first tick finds the list empty and disposes of the skill.
    if (!dart) break;
    auto* motion = dart->AddComponent<SkillMovement>();
    motion->MovementType = SkillMovementType::Spiral;
    motion->nowRevolutionAngle = static_cast<float>(DartAngle(count, i, startAngle));
    motion->BaseRevolutionSpeed = kRevolutionSpeed;
    motion->BaseMoveSpeed = Speed;
    motion->isSelfRotate = true;
    motion->SelfRotateSpeed = kSpinSpeed;
    motion->SelfRotateDirection = true;
    Darts.push_back(dart->ref());
  }
  lastAttackTargets.clear();
  // Any earlier entry is removed first, so that a repeated `Send` does not leave two ticks
  // running.
  RemoveEntry(funcKey);
  funcKey = JoinTick([this] { Tick(); });
}

void DartSkill::Tick() {
  // Tested before the clean-up, so the skill ends one tick after its last dart has been dropped.
  if (Darts.empty()) {
    Dispose();
    return;
  }
  DropInactiveProjectiles(Darts);
  // A tick that retires a dart does no hit-testing; the dart is destroyed by the clean-up of the
  // next tick.
  if (DeactivateFirstOffScreen(*this, Darts)) return;
  // Darts do not move during the tick and a hit leaves them flying, so the active ones bound
  // every contact of the tick.
  ContactArea area;
  for (const engine::Ref<engine::GameObject>& dart : Darts) {
    engine::GameObject* object = dart.get();
    if (object && object->activeSelf()) area.Add(ProjectilePosition(object));
  }
  ScanTargetsNear(attackTargets, area, Range);
  for (IAttackTarget* target : attackTargets) {
    for (const engine::Ref<engine::GameObject>& dart : Darts) {
      engine::GameObject* object = dart.get();
      if (!object || !object->activeSelf()) continue;
      if (!IsTouched(*target, ProjectilePosition(object), Range)) continue;
      // When two darts touch one target in the same tick, the first hits and locks it and the
      // second is skipped here.
      if (IsLocked(lastAttackTargets, target->GetObjKey())) continue;
      LockTarget(lastAttackTargets, target->GetObjKey(), kLockTime);
      Hit(*target, kKnockBack);
      // A hit can end the skill, and its darts and locks must not be used after that.
      if (disposed) return;
    }
  }
}

void DartSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  RemoveEntry(funcKey);
  Skill::Dispose(disposing);
}

// The darts are destroyed while the list still refers to them, then the skill itself ends.
void DartSkill::OnInvesible() {
  DestroyProjectiles(Darts);
  Dispose();
}

}  // namespace dispeller
