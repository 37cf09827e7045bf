/*
 * Strikes once, at the moment of sending, at the targets beside the sponsor. `Prepare` sets the
 * damage, the reach and the visible sides, and `Sweep` reads them back, so it has to run second.
 * The tick held in `func` keeps the skill on the sponsor until the delayed call, or another
 * caller, disposes it.
 */
#include "weapons/wipe_skill.h"

#include <algorithm>

#include <cmath>

#include "audio/audio_manager.h"
#include "battlefield/attack_target.h"
#include "battlefield/charactor.h"
#include "frame/engine_time_delay.h"
#include "platform/engine/game_object.h"
#include "weapons/skill_part_helpers.h"
#include "weapons/skill_prop.h"

namespace dispeller {

bool WipeSkill::SweepHits(engine::Vector2 d, float r, float range, bool leftShown,
                          bool rightShown) {
  if (!(std::fabs(d.y) <= r + range / 5)) return false;  // a band offset that is no number misses
  // With r = 20 and range = 100 the left half covers d.x from -120 up to but not including 0,
  // within 40 up or down.
  if (leftShown && -(r + range) <= d.x && d.x < 0) return true;
  return rightShown && 0 < d.x && d.x <= r + range;
}

bool WipeSkill::LeftShown() const {
  engine::GameObject* half = left.get();
  return half && half->activeSelf();
}

bool WipeSkill::RightShown() const {
  engine::GameObject* half = right.get();
  return half && half->activeSelf();
}

void WipeSkill::Prepare(Unit* sponsor) {
  isCheckingOutScreen = false;
  PlaceAtSponsor(sponsor);
  AudioManager::Instance().PlaySound("Skill_1006");
  OutDamage = GetSingleDamage();
  Range = GetRange();
  RangeScale = GetRangeScale();
  ScaleFirstChild(left.get(), RangeScale);
  ScaleFirstChild(right.get(), RangeScale);

  // Only the weapon's own count opens the second side; the hero's Copy does not.
  const bool both =
      Props && Props->BulletCount_skill_base() + Props->BulletCount_skill_growth() > 1;
  // A sponsor that is null or not a `Charactor` leaves `hero` null and counts as facing right.
  const auto* hero = dynamic_cast<const Charactor*>(sponsor);
  const bool faceLeft = hero && hero->FaceLeft;
  if (engine::GameObject* half = left.get()) half->SetActive(both || faceLeft);
  if (engine::GameObject* half = right.get()) half->SetActive(both || !faceLeft);
}

void WipeSkill::Send(Unit* sponsor) {
  Prepare(sponsor);
  func = JoinTick([this] { FollowSponsor(*this); });
  Sweep();
  LateDoOnEngineTime(
      [self = RefAs<WipeSkill>()] {
        // The skill may be gone or already disposed when the delay ends, so both are checked
        // before disposing it.
        if (WipeSkill* wipe = self.get(); wipe && !wipe->disposed) wipe->Dispose();
      },
      kShowTime);
}

void WipeSkill::Sweep() {
  const engine::Vector2 center = Position();
  // A sweep reaches radius + Range across and radius + Range / 5 up and down.
  ScanTargetsNear(attackTargets, center, center, std::max(Range, Range / 5));
  const bool leftShown = LeftShown();
  const bool rightShown = RightShown();
  for (IAttackTarget* target : attackTargets) {
    // A target without a UI transform is passed over before its position is read.
    if (!target->GetUiTransform()) continue;
    if (SweepHits(target->GetCenterPosition() - center, target->GetMaterialRadius(), Range,
                  leftShown, rightShown))
      Hit(*target, kKnockBack);
  }
}

void WipeSkill::Dispose(bool disposing) {
  // The tick refers to this object, so it is taken out before the base class disposes the skill.
  RemoveEntry(func);
  attackTargets.clear();
  Skill::Dispose(disposing);
}

}  // namespace dispeller
