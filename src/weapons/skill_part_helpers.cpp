/*
 * Small helpers that position, scale and copy game objects for fired skills. Each tests the
 * pointers it needs and returns without effect, or with null, when one is missing. CopyPart hands
 * the building to CopyTemplatePart, with the skill's own object as the root.
 */
#include "weapons/skill_part_helpers.h"

#include "battlefield/attack_target.h"
#include "battlefield/unit.h"
#include "platform/engine/game_object.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

void FollowSponsor(Skill& skill) {
  Unit* sponsor = skill.Sponsor.get();
  engine::GameObject* object = skill.gameObject();
  if (!sponsor || !object || !sponsor->gameObject()) return;
  object->rect.anchoredPosition =
      sponsor->gameObject()->rect.anchoredPosition + sponsor->ShootCenterOffset;
}

void ScaleFirstChild(engine::GameObject* object, float factor) {
  if (!object || object->childCount() == 0) return;
  engine::GameObject* first = object->GetChild(0);
  if (!first) return;
  // Multiplies the current scale, so repeated calls compound: a factor of 2 applied twice gives 4.
  first->rect.localScale.x *= factor;
  first->rect.localScale.y *= factor;
}

engine::GameObject* TargetObject(IAttackTarget& target) {
  // Casts across from the interface to the component base; a target that is no component gives
  // null here.
  auto* component = dynamic_cast<engine::Component*>(&target);
  if (!component || component->IsDestroyed()) return nullptr;
  return component->gameObject();
}

engine::GameObject* CopyPart(const Skill& skill, const engine::GameObject* prototype,
                             engine::GameObject* parent,
                             const std::function<void(engine::GameObject&)>& prepare) {
  const engine::GameObject* root = skill.gameObject();
  if (!root || !prototype) return nullptr;
  engine::GameObject* copy = CopyTemplatePart("skill/" + skill.skillKey, *root, *prototype, parent);
  if (!copy) return nullptr;
  if (prepare) prepare(*copy);
  copy->SetActive(true);
  return copy;
}

}  // namespace dispeller
