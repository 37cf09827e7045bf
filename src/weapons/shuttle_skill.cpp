/*
 * Flies a homing shuttle from monster to monster until its time or its targets run out. `Send`
 * draws the first target at random and attaches a motion that steers towards it; `Tick` waits for
 * contact, hits, and picks the nearest monster not yet in `lastMonstersState`. `target_` and the
 * motion's `TargetTransform` must name the same monster, so both are changed together in `Follow`.
 * If the motion loses its target in flight, `OnTargetLost` draws a new one or ends the shuttle.
 */
#include "weapons/shuttle_skill.h"

#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {

Monster* DrawTarget() {
  MySceneManager* scene = MySceneManager::Instance();
  return scene ? scene->FindARandomNearlyMonster(ShuttleSkill::kSearchDistance, true) : nullptr;
}

}  // namespace

void ShuttleSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Duration = GetSkillDuration();
  Monster* first = DrawTarget();
  if (!first) {
    Dispose();
    return;
  }
  if (SkillMovement* motion = AddMotion(SkillMovementType::ToObject)) {
    motion->BaseMoveSpeed = Speed;
    motion->isObjectFollowDirection = true;
    motion->OnTargetLost = [this] { OnTargetLost(); };
    motion_ = motion->RefAs<SkillMovement>();
  }
  // Must follow the motion set-up, since `Follow` passes the target on through `motion_`.
  Follow(first);
  startTime_ = TimeManager::time;
  lastMonstersState = {{first->GetObjKey(), false}};
  StartTick();
}

void ShuttleSkill::Follow(Monster* monster) {
  target_ = monster->RefAs<Monster>();
  if (SkillMovement* motion = motion_.get()) motion->TargetTransform = monster->gameObject()->ref();
}

void ShuttleSkill::OnTargetLost() {
  if (disposed) return;
  if (Monster* next = DrawTarget())
    Follow(next);
  else
    Dispose();
}

void ShuttleSkill::Tick() {
  Monster* target = target_.get();
  // A lost target is replaced by the motion's next step.
  if (!target || target->isDeadly) return;
  const engine::Vector2 position = Position();
  const engine::Vector2 struckAt = target->GetCenterPosition();
  // Contact needs half the monster's radius: at radius 40 the shuttle must come within 20 units of
  // the centre.
  if ((struckAt - position).magnitude() > target->GetMaterialRadius() * kReachFactor) return;

  Hit(*target, kKnockBack);
  lastMonstersState[target->GetObjKey()] = true;
  const float elapsed = TimeManager::time - startTime_;
  if (Duration <= elapsed) {
    Dispose();
    return;
  }
  Monster* next = nullptr;
  float best = 0;
  if (MySceneManager* scene = MySceneManager::Instance())
    for (const engine::Ref<Monster>& handle : scene->monsters) {
      Monster* candidate = handle.get();
      // The test is for presence, not for the stored value, so a monster that was targeted but
      // never hit is passed over too.
      if (!candidate || lastMonstersState.contains(candidate->GetObjKey())) continue;
      const float distance = (candidate->GetCenterPosition() - struckAt).magnitude();
      if (!next || distance < best) {
        next = candidate;
        best = distance;
      }
    }
  if (!next) {
    Dispose();
    return;
  }
  // Arrival after the end of its time would be wasted.
  const float travel = (next->GetCenterPosition() - position).magnitude();
  // With `Duration` 3, `Speed` 600 and 300 units to go, the trip takes 0.5 s, so the shuttle flies
  // on only while `elapsed` is below 2.5. Testing `Speed` first keeps the division away from zero.
  if (Speed <= 0 || elapsed >= Duration - travel / Speed) {
    Dispose();
    return;
  }
  lastMonstersState[next->GetObjKey()] = false;
  Follow(next);
}

}  // namespace dispeller
