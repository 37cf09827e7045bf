#include "weapons/bone_skill.h"

#include <vector>

#include "battlefield/attack_target.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace dispeller {

void BoneSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Duration = GetSkillDuration();
  Monster* aim = RandomLiveMonster();
  if (!aim) {
    Dispose();
    return;
  }
  const engine::Vector2 direction = (aim->GetCenterPosition() - SponsorShootCenter()).normalized();
  if (SkillMovement* motion = AddMotion(SkillMovementType::Linear)) {
    motion->Direction = direction;
    motion->BaseMoveSpeed = Speed;
    motion->isSelfRotate = true;
    motion_ = motion->RefAs<SkillMovement>();
  }
  startTime_ = TimeManager::time;
  lastHitTime_ = startTime_;
  lastAttackTargets.clear();
  StartTick();
}

void BoneSkill::Tick() {
  const engine::Vector2 position = Position();
  // A hit needs a distance of at most (r + Range) / 2, which is never more than r + Range / 2.
  ScanTargetsNear(attackTargets, position, position, Range * kReachFactor);
  const float now = TimeManager::time;
  for (IAttackTarget* target : attackTargets) {
    if (!target->GetUiTransform()) continue;
    const float distance = (target->GetCenterPosition() - position).magnitude();
    // Written so that a distance that is not a number is out of reach, as in every contact test.
    if (!(distance <= (target->GetMaterialRadius() + Range) * kReachFactor)) continue;
    const std::string& key = target->GetObjKey();
    if (IsLocked(lastAttackTargets, key) || now - lastHitTime_ <= kHitInterval) continue;
    LockTarget(lastAttackTargets, key, kLockTime);
    Hit(*target, kKnockBack);
    lastHitTime_ = now;
    // Back the way it came.
    if (SkillMovement* motion = motion_.get()) motion->Direction = -motion->Direction;
    AfterHit(*target);
    break;
  }
  if (!disposed && funcKey.IsValid() && Duration < now - startTime_) OnDurationElapsed();
}

}  // namespace dispeller
