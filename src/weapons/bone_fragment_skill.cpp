/*
 * Flies one fragment from its throw to its single report back to the bone. `Send` places it, gives
 * it a motion and joins a per-frame entry; `Tick` then looks for a first contact or the end of its
 * life, and both lead to `Dispose`. Speed, reach, lifetime and damage come from the bone through
 * `sourceSender`, so a fragment whose bone is gone ends without hitting anything.
 */
#include "weapons/bone_fragment_skill.h"

#include <cmath>

#include "battlefield/attack_target.h"
#include "battlefield/map_view.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/projectile_motion.h"
#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "weapons/bone_evolution_skill.h"

namespace dispeller {

void BoneFragmentSkill::Send(Unit* /*sponsor*/, engine::Vector2 startPos,
                             IAttackTarget* ignoreMonster, BoneEvolutionSkill* source) {
  engine::GameObject* object = gameObject();
  if (!object || !source) return;
  sourceSender = source->RefAs<BoneEvolutionSkill>();
  // The cast of a null `ignoreMonster` gives null, which leaves the handle empty and excludes no
  // target.
  if (auto* component = dynamic_cast<engine::Component*>(ignoreMonster))
    ignoreHandle_ = component->RefAs<engine::Component>();
  object->SetActive(true);
  MySceneManager* scene = MySceneManager::Instance();
  if (MapView* map = scene ? scene->mapView.get() : nullptr)
    map->PutOnMap(object, startPos);
  else
    object->rect.anchoredPosition = startPos;
  object->rect.localScale = {1, 1, 1};
  object->rect.localEulerAngles = {0, 0, 0};

  // Degrees become radians, and cosine and sine give a direction of length 1, so the speed is not
  // altered: 90 degrees gives about (0, 1), and a bone speed of 300 gives 210.
  const float angle = engine::Random::Range(0.0f, 360.0f) * 3.14159265358979f / 180;
  auto* motion = object->AddComponent<SkillMovement>();
  motion->MovementType = SkillMovementType::Linear;
  motion->Direction = {std::cos(angle), std::sin(angle)};
  motion->BaseMoveSpeed = source->Speed * kSpeedFactor;
  motion->isSelfRotate = true;
  motion->SelfRotateDirection = engine::Random::Range(0, 2) == 1;
  startTime_ = TimeManager::time;

  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  // The entry holds a reference instead of `this`, so a call that comes after the fragment is
  // destroyed finds null and does nothing.
  engine::Ref<BoneFragmentSkill> self = RefAs<BoneFragmentSkill>();
  funcKey = {scheduler, scheduler->JoinPerFrame(
                            [self] {
                              if (BoneFragmentSkill* fragment = self.get()) fragment->Tick();
                            },
                            ActiveType::Skill)};
}

void BoneFragmentSkill::Tick() {
  BoneEvolutionSkill* bone = sourceSender.get();
  if (!bone) {
    Dispose();
    return;
  }
  const engine::Vector2 position = gameObject()->rect.anchoredPosition;
  // A hit needs a distance of at most (r + Range) / 2, which is never more than r + Range / 2.
  Skill::ScanTargetsNear(attackTargets, position, position, bone->Range * kReachFactor);
  // Both sides are compared as `Component` pointers, since an `IAttackTarget` pointer may hold
  // another address for the same object.
  const engine::Component* ignored = ignoreHandle_.get();
  for (IAttackTarget* target : attackTargets) {
    if (!target->GetUiTransform()) continue;
    if (ignored && dynamic_cast<const engine::Component*>(target) == ignored) continue;
    const float distance = (target->GetCenterPosition() - position).magnitude();
    // With a target radius of 20 and a `Range` of 30 the reach is 25, and a distance of exactly 25
    // still hits. The first match in scan order is taken, not the nearest.
    if (distance <= (target->GetMaterialRadius() + bone->Range) * kReachFactor) {
      attackingTarget = target;
      Dispose();
      return;
    }
  }
  // Reached only when nothing was hit, so a contact in the last tick still counts. With a
  // `Duration` of 4 the fragment ends in the first tick more than 2 seconds after the throw.
  if (TimeManager::time - startTime_ > bone->Duration * kLifeFactor) Dispose();
}

// The guard keeps the report, and with it the damage, to one per fragment. The bone is told before
// the object is destroyed because it finds the entry in `Frags` by comparing with this object.
void BoneFragmentSkill::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (BoneEvolutionSkill* bone = sourceSender.get())
    bone->FragAttack(gameObject(), attackingTarget);
  attackingTarget = nullptr;
  funcKey.Remove();
  if (engine::GameObject* object = gameObject(); object && !object->IsDestroyed())
    engine::GameObject::Destroy(object);
}

// Covers destruction that does not pass through `Dispose`, where the tick entry would otherwise
// stay joined.
void BoneFragmentSkill::OnDestroy() { funcKey.Remove(); }

}  // namespace dispeller
