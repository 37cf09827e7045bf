/*
 * Sets up a throw in order: `Launch`, then the motion's parameters if `AddMotion` yields one, and
 * last the tick, which starts even without a motion.
 */
#include "weapons/axe_skill.h"

namespace dispeller {

void AxeSkill::Send(Unit* sponsor) {
  Launch(sponsor);
  if (SkillMovement* motion = AddMotion(SkillMovementType::Boomerang)) {
    motion->Direction = {0, 1};
    motion->BaseMoveSpeed = Speed;
    motion->BoomerangLength = kBoomerangLength;
    motion->isSelfRotate = true;
    motion->SelfRotateSpeed = kSpinSpeed;
    motion->SelfRotateDirection = true;  // clockwise
  }
  StartTick();
}

}  // namespace dispeller
