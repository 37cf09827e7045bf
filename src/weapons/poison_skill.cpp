/*
 * Throws a bottle that turns into a damaging pool. Send draws a target, prepares the pool effects
 * and sets up an arc whose arrival calls Splash; Splash stops the flight, shows the effects and
 * sets `isWorking`. The tick runs from the throw on but does nothing until that flag is set, then
 * pulses until `Duration` has passed.
 */
#include "weapons/poison_skill.h"

#include <vector>

#include "audio/audio_manager.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/projectile_motion.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "weapons/thunder_skill.h"

namespace dispeller {

engine::Vector2 PoisonSkill::LandingPoint(engine::Vector2 from, engine::Vector2 target) {
  const engine::Vector2 offset = target - from;
  const float distance = offset.magnitude();
  if (distance <= kThrowDistance) return target;
  // A throw too long is shortened along the same line: from (0, 0) to (600, 800) is 1000 units, so
  // the factor 0.5 lands it at (300, 400).
  return from + offset * (kThrowDistance / distance);
}

void PoisonSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Duration = GetSkillDuration();
  Range = GetRange();
  RangeScale = GetRangeScale();
  Monster* target = ThunderSkill::DrawTarget(kThrowDistance);
  if (!target) {
    Dispose();
    return;
  }
  for (const auto& ref : particles) {
    engine::GameObject* pool = ref.get();
    if (!pool) continue;
    // Multiplying keeps the template's own proportions: a scale of 1.5 with a RangeScale of 1.2
    // becomes 1.8.
    pool->rect.localScale.x *= RangeScale;
    pool->rect.localScale.y *= RangeScale;
    if (auto* effect = pool->GetComponent<engine::ParticleSystem>()) effect->duration = Duration;
  }

  auto* motion = gameObject()->AddComponent<SkillMovement>();
  motion->MovementType = SkillMovementType::ToPointParabola;
  // The throw is measured from the object's own position, so PlaceAtSponsor has to come first.
  motion->TargetPoint = LandingPoint(Position(), target->GetCenterPosition());
  motion->BaseMoveSpeed = Speed;
  motion->isSelfRotate = true;
  motion->SelfRotateSpeed = kSpinSpeed;
  motion->isSelfRotateFollowDirection = true;
  motion->OnArrived = [this] { Splash(); };
  funcKey = JoinTick([this] { Tick(); });
}

void PoisonSkill::Splash() {
  // The motion reports arrival every step until it is stopped; the pool starts once.
  if (isWorking || disposed) return;
  engine::GameObject* self = gameObject();
  self->rect.localEulerAngles = {0, 0, 0};
  if (auto* motion = self->GetComponent<SkillMovement>()) motion->isMoving = false;
  if (engine::GameObject* bottle = Img_Bottle.get()) bottle->SetActive(false);
  AudioManager::Instance().PlaySound("Skill_1014");
  for (const auto* list : {&particles, &exploreParticles})
    for (const auto& ref : *list)
      if (engine::GameObject* effect = ref.get()) effect->SetActive(true);
  isWorking = true;
  // Both clocks start together, so the first pulse comes 0.4 s after the splash, not on impact.
  workTime = attackTime = TimeManager::time;
}

void PoisonSkill::Tick() {
  if (!isWorking) return;
  const float now = TimeManager::time;
  // The end is tested before the pulse: with a Duration of 2 s, a tick at exactly 2 s starts the
  // fade and hits nothing.
  if (Duration <= now - workTime) {
    DisposeLater(kFadeTime);
    return;
  }
  if (now - attackTime < kPulsePeriod) return;
  // Stepping by the period lets a late tick catch up, one pulse per tick.
  attackTime += kPulsePeriod;
  if (!MySceneManager::Instance()) return;
  const engine::Vector2 pool = Position();
  // The pool reaches Range from its centre, radius aside: a contact reach of Range covers it.
  static std::vector<Monster*> near;  // reused: pulses run on the main thread, one at a time
  MonstersNear(near, pool, pool, Range);
  attackTargets.assign(near.begin(), near.end());
  for (IAttackTarget* target : attackTargets) {
    if (!target->GetUiTransform()) continue;
    if ((target->GetCenterPosition() - pool).magnitude() <= Range) Hit(*target, 0);
  }
}

void PoisonSkill::Dispose(bool disposing) {
  // The tick's callback holds a plain `this`, so its entry is removed before the base class
  // disposes of the skill.
  RemoveEntry(funcKey);
  attackTargets.clear();
  Skill::Dispose(disposing);
}

}  // namespace dispeller
