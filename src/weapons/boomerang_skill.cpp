/*
 * Throws the boomerang along a random direction: `Launch` and the sound come first, then the
 * motion's settings, and the tick starts last.
 */
#include "weapons/boomerang_skill.h"

#include <cmath>

#include "platform/engine/random.h"

namespace dispeller {

void BoomerangSkill::Send(Unit* sponsor) {
  Launch(sponsor);
  PlaySkillSound("Skill_1002");
  // Whole degrees turned into radians; 180 gives a direction of about (-1, 0).
  const float angle = static_cast<float>(engine::Random::Range(0, 360)) * 3.14159265358979f / 180;
  if (SkillMovement* motion = AddMotion(SkillMovementType::Boomerang)) {
    motion->Direction = {std::cos(angle), std::sin(angle)};
    motion->BaseMoveSpeed = Speed;
    motion->BoomerangLength = kBoomerangLength;
    motion->isSelfRotate = true;
    motion->SelfRotateSpeed = kSpinSpeed;
    motion->SelfRotateDirection = false;  // counter-clockwise
  }
  StartTick();
}

}  // namespace dispeller
