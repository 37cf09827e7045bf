#include "weapons/flame_sword_skill.h"

#include "audio/audio_manager.h"
#include "battlefield/attack_target.h"
#include "battlefield/projectile_motion.h"
#include "data/calculate_center.h"
#include "frame/delay_destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace dispeller {

int32_t FlameSwordSkill::FanStep(int32_t count) {
  if (count <= 0) return 0;
  const int32_t width = count <= 5 ? kNarrowFan : count * 10 + 25;
  return width / count;
}

engine::GameObject* FlameSwordSkill::GetOneFireBall() {
  return MakeBurstProjectile(*this, bulletItem.get());
}

void FlameSwordSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  AudioManager::Instance().PlaySound("Skill_1009");
  OutDamage = GetSingleDamage();
  const int32_t count = GetBulletCount();
  const int32_t startAngle = engine::Random::Range(0, 360);
  const int32_t step = AngleStep(count);
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* fireBall = GetOneFireBall();
    if (!fireBall) break;
    auto* motion = fireBall->AddComponent<SkillMovement>();
    motion->MovementType = SkillMovementType::Linear;
    motion->Direction = CalculateCenter::ToV2FromAngle(static_cast<float>(step * i + startAngle));
    motion->BaseMoveSpeed = Speed;
    motion->isObjectFollowDirection = true;
    FireBalls.push_back(fireBall->ref());
  }
  lastAttackTargets.clear();
  RemoveEntry(funcKey);
  funcKey = JoinTick([this] { Tick(); });
}

void FlameSwordSkill::Tick() {
  DropInactiveProjectiles(FireBalls);
  if (FireBalls.empty()) {
    Dispose();
    return;
  }
  if (DeactivateFirstOffScreen(*this, FireBalls)) return;
  // Each fireball's armed part and position are read once per tick, not once per target:
  // fireballs do not move during the tick, so their positions also bound the scan. Only balls
  // armed now can hit in this tick (nothing re-arms a ball or shows it again), and a hit may
  // disarm one, so whether the ball and its part are still active is read again at every hit.
  armedParts_.clear();
  ContactArea area;
  for (const engine::Ref<engine::GameObject>& fireBallRef : FireBalls) {
    engine::GameObject* fireBall = fireBallRef.get();
    if (!fireBall || !fireBall->activeSelf()) continue;
    engine::GameObject* armed = fireBall->FindChild(ArmedChildName());
    if (!armed || !armed->activeSelf()) continue;
    const engine::Vector2 at = ProjectilePosition(fireBall);
    armedParts_.push_back({fireBallRef, armed->ref(), at});
    area.Add(at);
  }
  ScanTargetsNear(attackTargets, area, Range);
  for (IAttackTarget* target : attackTargets) {
    // The target is read once: nothing changes it before its first hit here, and that hit
    // locks it for the rest of the tick.
    if (!target->GetUiTransform()) continue;
    const engine::Vector2 center = target->GetCenterPosition();
    const float reach = target->GetMaterialRadius() + Range;
    for (const ArmedBall& ball : armedParts_) {
      // The contact test of `IsTouched`, on the values read above.
      if (!((center - ball.position).magnitude() <= reach)) continue;
      engine::GameObject* fireBall = ball.fireBall.get();
      if (!fireBall || !fireBall->activeSelf()) continue;
      engine::GameObject* armed = ball.armed.get();
      if (!armed || !armed->activeSelf()) continue;
      if (IsLocked(lastAttackTargets, target->GetObjKey())) continue;
      LockTarget(lastAttackTargets, target->GetObjKey(), LockTime());
      AudioManager::Instance().PlaySound("Skill_1009_2");
      Hit(*target, kKnockBack);
      AfterHit(*fireBall, *target);
    }
  }
}

void FlameSwordSkill::AfterHit(engine::GameObject& fireBall, IAttackTarget& target) {
  engine::GameObject* hitPart = fireBall.FindChild("HitPart");
  engine::GameObject* targetObject = TargetObject(target);
  if (hitPart && targetObject) {
    // The effect stays with the target, where the fireball struck it.
    const engine::Vector2 offset = ProjectilePosition(&fireBall) - target.GetCenterPosition();
    hitPart->SetActive(true);
    hitPart->SetParent(targetObject);
    hitPart->rect.localScale = {1, 1, 1};
    hitPart->rect.anchoredPosition = offset;
    // It ends with the fireball instead of piling up on a long-lived target.
    hitPart->AddComponent<DelayDestroy>()->DelayDestroyInTime(kFadeDelay, nullptr);
  }
  if (auto* motion = fireBall.GetComponent<SkillMovement>()) motion->RemoveMovement();
  if (engine::GameObject* image = fireBall.FindChild("image")) image->SetActive(false);
  engine::Ref<engine::GameObject> ball = fireBall.ref();
  JoinOnce(
      [ball] {
        if (engine::GameObject* object = ball.get()) object->SetActive(false);
      },
      ActiveType::LateDo, kFadeDelay)
      .Release();
}

void FlameSwordSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  RemoveEntry(funcKey);
  Skill::Dispose(disposing);
}

void FlameSwordSkill::OnInvesible() {
  DestroyProjectiles(FireBalls);
  Dispose();
}

}  // namespace dispeller
