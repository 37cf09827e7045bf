/*
 * Runs one frost arrow from shot to burst. Send aims it once at a random live monster and starts
 * the tick; Tick waits for contact, then stops the flight, freezes the monsters around the struck
 * target and books the arrow's removal. Freeze leaves two timed jobs with the scheduler, the thaw
 * and the removal of the effect copy; both hold Refs instead of the arrow, so they can outlast it.
 */
#include "weapons/frost_arrow_skill.h"

#include <vector>

#include "battlefield/attack_target.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/active_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "weapons/my_resource_manager.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

void FrostArrowSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Duration = GetSkillDuration();
  Range = GetRange();
  Monster* aim = RandomLiveMonster();
  // With nothing to aim at, the arrow goes before it has a motion or a tick.
  if (!aim) {
    Dispose();
    return;
  }
  if (SkillMovement* motion = AddMotion(SkillMovementType::Linear)) {
    // The direction is fixed at the shot: the arrow does not follow its aim, and another target on
    // the way can be struck first.
    motion->Direction = (aim->GetCenterPosition() - SponsorShootCenter()).normalized();
    motion->BaseMoveSpeed = Speed;
    motion->isObjectFollowDirection = true;
    motion_ = motion->RefAs<SkillMovement>();
  }
  StartTick();
}

void FrostArrowSkill::Tick() {
  const engine::Vector2 position = Position();
  ScanTargetsNear(attackTargets, position, position, kContactReach);
  IAttackTarget* struck = nullptr;
  // The first touched target in scan order is struck, which need not be the nearest.
  for (IAttackTarget* target : attackTargets)
    if (IsTouched(*target, position, kContactReach)) {
      struck = target;
      break;
    }
  if (!struck) return;

  // The flight turned the object along its direction; the burst is shown unrotated.
  if (engine::GameObject* object = gameObject()) object->rect.localEulerAngles = {0, 0, 0};
  if (SkillMovement* motion = motion_.get()) motion->isMoving = false;
  if (engine::GameObject* picture = Img_bollet.get()) picture->SetActive(false);

  if (MySceneManager* scene = MySceneManager::Instance())
    for (Monster* monster : scene->FindNearlyMonster(struck->GetCenterPosition(), Range))
      Freeze(*monster, Duration);

  PlaySkillSound("Skill_1010");
  PlaySkillSound("Skill_1010_2");
  Hit(*struck, 0);
  DisposeLater(Duration + kBurstExtra);
}

void FrostArrowSkill::Freeze(Monster& monster, float duration) {
  ActiveManager* scheduler = ActiveManager::Instance();
  // Dropping the old thaw first keeps it from ending the new freeze early: frozen for 2 s at 0 s
  // and again at 1 s, the monster thaws at 3 s, not at 2 s.
  monster.frostArrowFunc().Remove();
  monster.isBeFrozen = true;
  Hit(monster, 0);
  monster.BeFrozenAni();
  monster.Props().SetMoveSpeedUp(kFrozenSpeedUp);
  if (!scheduler) return;

  // The thaw belongs to the monster, not to this arrow: it must come even after the arrow is gone.
  engine::Ref<Monster> frozen = monster.RefAs<Monster>();
  monster.frostArrowFunc() = {scheduler, scheduler->JoinOneShot(
                                           [frozen] {
                                             Monster* m = frozen.get();
                                             if (!m) return;
                                             m->frostArrowFunc().Release();  // its timing ends it
                                             m->Props().SetMoveSpeedUp(0);
                                             m->CancelFrozenAni();
                                             m->isBeFrozen = false;
                                           },
                                           ActiveType::LateDo, duration)};

  engine::GameObject* self = gameObject();
  engine::GameObject* effect = particles.get();
  engine::GameObject* monsterObject = monster.gameObject();
  if (!self || !effect || !monsterObject) return;
  engine::GameObject* copy =
      CopyTemplatePart(MyResourceManager::kSkillPath + skillKey, *self, *effect, monsterObject);
  if (!copy) return;
  copy->rect.anchoredPosition = {0, 0};
  copy->SetActive(true);
  // Each freeze adds a copy with its own timer. With a duration of 2 s the thaw comes at 2 s and
  // the copy goes at 2.3 s.
  engine::Ref<engine::GameObject> copyRef = copy->ref();
  scheduler->JoinOneShot(
      [copyRef] {
        if (engine::GameObject* c = copyRef.get()) engine::GameObject::Destroy(c);
      },
      ActiveType::LateDo, duration + kEffectExtra);
}

}  // namespace dispeller
