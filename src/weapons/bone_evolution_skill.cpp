/*
 * Adds fragments and a delayed ending to the plain bone's flight. Each hit found by the inherited
 * tick leads through `AfterHit` to new copies of `fragmentObj`, kept in `Frags`; each fragment
 * reports back through `FragAttack` when it ends. The bone deals the damage for its fragments, so
 * its object must outlive them, which is why ending the flight and ending the object are separate
 * steps in `Dispose`.
 */
#include "weapons/bone_evolution_skill.h"

#include <algorithm>

#include "battlefield/attack_target.h"
#include "platform/engine/game_object.h"
#include "weapons/bone_fragment_skill.h"
#include "weapons/my_resource_manager.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

// The flag is cleared before the base call because that call starts the ticks.
void BoneEvolutionSkill::Send(Unit* sponsor) {
  isCheckingOutScreen = false;
  BoneSkill::Send(sponsor);
}

void BoneEvolutionSkill::AfterHit(IAttackTarget& target) {
  for (int i = 0; i < kFragmentsPerHit; ++i) CreateAFrag(&target);
}

// The old tick entry is removed first because `funcKey` is reused below for the waiting entry.
void BoneEvolutionSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  RemoveEntry(funcKey);
  if (engine::GameObject* object = gameObject())
    if (engine::GameObject* picture = object->FindChild("icon")) picture->SetActive(false);
  if (SkillMovement* motion = motion_.get()) motion->RemoveMovement();
  if (disposing) {
    Skill::Dispose(true);
    return;
  }
  Skill::Dispose(false);
  // Stay, invisible, until the last fragment is gone.
  funcKey = JoinTick(
      [this] {
        // Fragments that end normally have already left through `FragAttack`; this also drops
        // those destroyed without reporting, which would otherwise keep the hidden bone waiting
        // forever.
        std::erase_if(Frags, [](const engine::Ref<engine::GameObject>& f) { return !f.IsValid(); });
        if (Frags.empty()) Dispose();
      },
      ActiveType::LateDo);
}

void BoneEvolutionSkill::CreateAFrag(IAttackTarget* ignoreMonster) {
  engine::GameObject* object = gameObject();
  engine::GameObject* original = fragmentObj.get();
  if (!object || !original) return;
  engine::GameObject* copy =
      CopyTemplatePart(MyResourceManager::kSkillPath + skillKey, *object, *original);
  if (!copy) return;
  auto* fragment = copy->GetComponent<BoneFragmentSkill>();
  if (!fragment) {
    engine::GameObject::Destroy(copy);
    return;
  }
  Frags.push_back(copy->ref());
  fragment->Send(nullptr, Position(), ignoreMonster, this);
}

// `obj` is still alive here, as the fragment reports before it destroys itself. The damage goes
// straight to `Hit` and not through the bone's tick, so no `AfterHit` follows and a fragment's hit
// throws no further fragments.
void BoneEvolutionSkill::FragAttack(engine::GameObject* obj, IAttackTarget* target) {
  std::erase_if(Frags, [obj](const engine::Ref<engine::GameObject>& f) {
    return !f.IsValid() || f.get() == obj;
  });
  if (target) Hit(*target, 0);
}

}  // namespace dispeller
