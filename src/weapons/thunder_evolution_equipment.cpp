/*
 * Recolours bolts by keeping a colour in pendingColor_ during one FireSkill call, while BeforeSend
 * applies whatever colour is set. A volley shot sends one bolt at once and schedules a second,
 * whose handle stays in followUpKeys_ so that Remove and OnDestroy can cancel it.
 */
#include "weapons/thunder_evolution_equipment.h"

#include "battlefield/charactor.h"
#include "frame/active_manager.h"
#include "weapons/skill.h"

namespace dispeller {

void ThunderEvolutionEquipment::BeforeSend(Skill& fired) {
  if (pendingColor_) fired.ChangePartColor(*pendingColor_);
}

void ThunderEvolutionEquipment::SendColoured(engine::Color color) {
  Charactor* hero = character.get();
  if (!isEquiped || !hero || hero->isDeadly) return;
  pendingColor_ = color;
  FireSkill();
  // Reset so that a shot fired outside SendColoured keeps the template's colour.
  pendingColor_.reset();
}

void ThunderEvolutionEquipment::ShootVolleyShot() {
  Charactor* hero = character.get();
  if (!isEquiped || !hero || hero->isDeadly) return;
  SendColoured(kVolleyColor);
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  DropEnded(followUpKeys_);
  followUpKeys_.emplace_back(
      scheduler, scheduler->JoinOneShot(
                     [self = RefAs<ThunderEvolutionEquipment>()] {
                       // The slot is looked up again when the one-shot runs, and SendColoured
                       // repeats its hero checks, since either may be gone by then.
                       if (ThunderEvolutionEquipment* slot = self.get())
                         slot->SendColoured(kFollowUpColor);
                     },
                     ActiveType::Equipment, kFollowUpDelay));
}

void ThunderEvolutionEquipment::RemoveFollowUps() {
  for (ActiveHandle& bolt : followUpKeys_) bolt.Remove();
  followUpKeys_.clear();
}

void ThunderEvolutionEquipment::Remove() {
  RemoveFollowUps();
  Equipment::Remove();
}

void ThunderEvolutionEquipment::OnDestroy() {
  RemoveFollowUps();
  Equipment::OnDestroy();
}

}  // namespace dispeller
