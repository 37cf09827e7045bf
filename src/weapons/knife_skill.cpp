/*
 * Launches a knife along the hero's movement direction, shifts it ahead of its starting place and
 * hands the flight to a linear motion.
 */
#include "weapons/knife_skill.h"

#include "battlefield/charactor.h"
#include "platform/engine/game_object.h"

namespace dispeller {

void KnifeSkill::Send(Unit* sponsor) {
  Launch(sponsor);
  PlaySkillSound("Skill_1007");
  // The hero's last movement direction, held at this very shot.
  const auto* hero = dynamic_cast<const Charactor*>(sponsor);
  engine::Vector2 direction = hero ? hero->MoveDirction.normalized() : engine::Vector2{-1, 0};
  // A zero direction would leave the knife standing still with no heading, so it falls back to
  // left too.
  if (direction == engine::Vector2{0, 0}) direction = {-1, 0};
  if (engine::GameObject* object = gameObject())
    object->rect.anchoredPosition = object->rect.anchoredPosition + direction * kStartAhead;
  if (SkillMovement* motion = AddMotion(SkillMovementType::Linear)) {
    motion->Direction = direction;
    motion->ObjectDirection = direction;
    motion->BaseMoveSpeed = Speed;
  }
  StartTick();
}

}  // namespace dispeller
