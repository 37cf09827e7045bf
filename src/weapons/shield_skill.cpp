/*
 * Lends the hero an amount of damage shield for a limited time and takes it back at the end.
 * `Send` adds the amount, then starts a listener and a tick; a broken shield or the end of the
 * time leads to `Ending`. That settles the pool through `Dispose(false)`, lets the effect follow
 * the hero during the fade, and finally destroys the object through `Dispose()`. `released_` keeps
 * the two disposals from taking the amount off twice.
 */
#include "weapons/shield_skill.h"

#include <algorithm>

#include "battlefield/player_property.h"
#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "weapons/skill_part_helpers.h"
#include "weapons/skill_prop.h"

namespace dispeller {

void ShieldSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = Props ? Props->Damage_skill_base() + Props->Damage_skill_growth() : 0;
  Duration = GetSkillDuration();
  for (const auto& ref : particles) {
    engine::ParticleSystem* effect = ref.get();
    if (!effect) continue;
    effect->duration = Duration;
    effect->gameObject()->SetActive(true);
    effect->Play();
  }
  startTime = TimeManager::time;
  PlayerProperty::Instance().Shield += static_cast<float>(OutDamage);
  EventActionKey.Listen("ShieldBroken", [self = RefAs<ShieldSkill>()](const ParamArgs&) {
    if (ShieldSkill* shield = self.get()) shield->OnShieldBroken();
  });
  funcKey = JoinTick([this] { Tick(); });
}

void ShieldSkill::Tick() {
  FollowSponsor(*this);
  if (TimeManager::time - startTime >= Duration) Ending();
}

void ShieldSkill::OnShieldBroken() {
  if (disposed) return;
  for (const auto& ref : particles)
    if (engine::ParticleSystem* effect = ref.get()) effect->Stop();
  Ending();
}

void ShieldSkill::Ending() {
  // Comes first because it removes the tick, which would otherwise find the time still up on the
  // next frame and start the ending again.
  Dispose(false);
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  engine::Ref<ShieldSkill> self = RefAs<ShieldSkill>();
  fadeKey_ = {scheduler, scheduler->JoinTimedPerFrame(
                            [self] {
                              if (ShieldSkill* shield = self.get()) FollowSponsor(*shield);
                            },
                            ActiveType::Skill, kFadeTime)};
  JoinOnce([this] { Dispose(); }, ActiveType::LateDo, kFadeTime).Release();
}

void ShieldSkill::Dispose(bool disposing) {
  disposed = true;
  EventActionKey.Cancel();
  if (!released_) {
    released_ = true;
    // Shields pool their amounts: an ending one takes back what it gave, or what is left of the
    // pool when hits have eaten into it, and leaves a newer shield's amount alone.
    float& pool = PlayerProperty::Instance().Shield;
    // If the shield gave 50 and hits have left 20 in the pool, 20 - 50 is cut off at 0.
    pool = std::max(0.0f, pool - static_cast<float>(OutDamage));
  }
  RemoveEntry(funcKey);
  // `Ending` passes false before it has set `fadeKey_`; the final disposal passes true and stops
  // the following.
  if (disposing) RemoveEntry(fadeKey_);
  Skill::Dispose(disposing);
}

void ShieldSkill::OnDestroy() {
  EventActionKey.Cancel();
  Skill::OnDestroy();
}

}  // namespace dispeller
