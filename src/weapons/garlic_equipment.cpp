/*
 * Keeps a single aura alive for the slot by replacing it instead of resizing it. Level-ups and
 * range changes go through RebuildAura, which clears the old aura and books one delayed
 * ShootSkill; a level-down calls ShootSkill directly. Both paths dispose of the current aura
 * first.
 */
#include "weapons/garlic_equipment.h"

#include "frame/active_manager.h"
#include "weapons/skill.h"

namespace dispeller {

bool GarlicEquipment::Equip(Charactor* hero, int32_t level) { return LoadEquipData(hero, level); }

void GarlicEquipment::Remove() {
  Equipment::Remove();
  DisposeAura();
  ShootingSkillKey.Remove();
  isEquiped = false;
}

int32_t GarlicEquipment::LevelUp() {
  // The base class raises the level first, so the aura built later reads the new one.
  int32_t level = Equipment::LevelUp();
  RebuildAura(0);
  return level;
}

int32_t GarlicEquipment::LevelDown() {
  int32_t level = Equipment::LevelDown();
  DisposeAura();
  ShootSkill();
  return level;
}

void GarlicEquipment::UpdateRange() { RebuildAura(0); }

bool GarlicEquipment::ShootSkill() {
  DisposeAura();
  return Equipment::ShootSkill();
}

void GarlicEquipment::LateUpdateRange(float delay) { RebuildAura(delay); }

void GarlicEquipment::DisposeAura() {
  if (Skill* aura = skill.get()) aura->Dispose();
  // Resetting the reference makes a repeated call do nothing, as when LevelDown disposes and
  // ShootSkill then does so again.
  skill.Reset();
}

void GarlicEquipment::RebuildAura(float delay) {
  DisposeAura();
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  // Only the latest request stays booked: a rebuild due in 2 s is dropped when one with delay 0
  // follows.
  ShootingSkillKey.Remove();
  // A removed slot builds nothing; a slot destroyed with its hero takes the entry with it.
  if (!isEquiped) return;
  engine::Ref<GarlicEquipment> self = RefAs<GarlicEquipment>();
  ShootingSkillKey = {scheduler, scheduler->JoinOneShot(
                                     [self] {
                                       GarlicEquipment* slot = self.get();
                                       if (!slot || !slot->isEquiped) return;
                                       slot->ShootingSkillKey.Release();  // its timing ends it
                                       slot->ShootSkill();
                                     },
                                     ActiveType::Equipment, delay)};
}

}  // namespace dispeller
