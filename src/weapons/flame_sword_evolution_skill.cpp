/*
 * Leaves a copy of the hit effect on each struck target, while the fireball itself is neither
 * stopped nor hidden and flies on.
 */
#include "weapons/flame_sword_evolution_skill.h"

#include "battlefield/attack_target.h"
#include "frame/delay_destroy.h"
#include "platform/engine/game_object.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

void FlameSwordEvolutionSkill::AfterHit(engine::GameObject& fireBall, IAttackTarget& target) {
  engine::GameObject* hitPart = fireBall.FindChild("HitPart");
  engine::GameObject* targetObject = TargetObject(target);
  engine::GameObject* root = gameObject();
  if (!hitPart || !targetObject || !root) return;
  // The ball keeps its own "HitPart" for later hits; the base class moves the part itself to the
  // target.
  engine::GameObject* copy = CopyTemplatePart("skill/" + skillKey, *root, *hitPart, targetObject);
  if (!copy) return;
  copy->SetActive(true);
  copy->rect.localScale = {1, 1, 1};
  copy->rect.anchoredPosition = ProjectilePosition(&fireBall) - target.GetCenterPosition();
  copy->AddComponent<DelayDestroy>()->DelayDestroyInTime(kFadeDelay, nullptr);
}

}  // namespace dispeller
