/*
 * Runs a strike as a chain: PlaceOnTarget fixes values and position, Send schedules the strike,
 * and the strike schedules the removal. Both steps share funcKey, which holds whichever is
 * pending, so Dispose has one entry to cancel.
 */
#include "weapons/thunder_skill.h"

#include "audio/audio_manager.h"
#include "battlefield/attack_target.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Monster* ThunderSkill::DrawTarget(float distance) {
  MySceneManager* scene = MySceneManager::Instance();
  return scene ? scene->FindARandomNearlyMonster(distance, true) : nullptr;
}

bool ThunderSkill::PlaceOnTarget(Unit* sponsor) {
  Sponsor = sponsor ? sponsor->RefAs<Unit>() : engine::Ref<Unit>{};
  isCheckingOutScreen = false;
  engine::GameObject* self = gameObject();
  self->rect.localScale = {1, 1, 1};
  self->rect.localEulerAngles = {0, 0, 0};
  // Stored once at sending; StrikeArea later works with this Range.
  OutDamage = GetSingleDamage();
  Range = GetRange();
  Monster* target = DrawTarget(kTargetDistance);
  MySceneManager* scene = MySceneManager::Instance();
  MapView* map = scene ? scene->mapView.get() : nullptr;
  if (!target || !map) {
    // The skill is already disposed when false is returned, so the caller must stop there, as Send
    // does.
    Dispose();
    return false;
  }
  map->PutOnMap(self, target->GetCenterPosition());
  return true;
}

void ThunderSkill::Send(Unit* sponsor) {
  if (!PlaceOnTarget(sponsor)) return;
  AudioManager::Instance().PlaySound("Skill_1011");
  // Each one-shot lets go of its own handle as it runs: its timing ends it, so a removal from
  // inside it (the disposal) would only ask the scheduler to remove it a second time.
  funcKey = JoinOnce(
      [this] {
        funcKey.Release();
        StrikeArea();
        // The released handle is reused for the removal, which falls 0.15 + 2 = 2.15 s after
        // sending.
        funcKey = JoinOnce(
            [this] {
              funcKey.Release();
              Dispose();
            },
            ActiveType::LateDo, kRemoveDelay);
      },
      ActiveType::Skill, kStrikeDelay);
}

void ThunderSkill::StrikeArea() {
  const engine::Vector2 point = Position();
  // Gathers candidates only; IsTouched decides for each one whether it is hit.
  ScanTargetsNear(attackTargets, point, point, Range);
  for (IAttackTarget* target : attackTargets)
    if (IsTouched(*target, point, Range)) Hit(*target, 0);
}

void ThunderSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  // The scheduled lambdas capture a bare `this`, so the pending one must be cancelled before the
  // base disposal.
  RemoveEntry(funcKey);
  attackTargets.clear();
  Skill::Dispose(disposing);
}

}  // namespace dispeller
