/*
 * Makes the dart and flame sword weapons known to the game, in the same two steps for both: skill
 * classes with their fillable fields by name, then slot makers by `EquipmentType` and evolved
 * flag.
 */
#include "platform/engine/component_registry.h"
#include "weapons/dart_equipment.h"
#include "weapons/dart_skill.h"
#include "weapons/equipment_factory.h"
#include "weapons/flame_sword_equipment.h"
#include "weapons/flame_sword_evolution_equipment.h"
#include "weapons/flame_sword_evolution_skill.h"
#include "weapons/flame_sword_skill.h"
#include "weapons/weapon_families.h"
#include "weapons/weapon_registration.h"

namespace dispeller {

void RegisterBurstWeapons() {
  RegisterSkill<DartSkill>("DartSkill").Field("bulletItem", &DartSkill::bulletItem);
  RegisterSkill<FlameSwordSkill>("FlameSwordSkill")
      .Field("bulletItem", &FlameSwordSkill::bulletItem);
  // The evolved sword's `bulletItem` is the member inherited from `FlameSwordSkill`, hence the
  // base class in the pointer.
  RegisterSkill<FlameSwordEvolutionSkill>("FlameSwordEvolutionSkill")
      .Field("bulletItem", &FlameSwordSkill::bulletItem);

  // The dart has an entry for false only; the flame sword has one for each flag value.
  EquipmentFactory::Register(EquipmentType::Dart, false, MakerOf<DartEquipment>());
  EquipmentFactory::Register(EquipmentType::FlameSword, false, MakerOf<FlameSwordEquipment>());
  EquipmentFactory::Register(EquipmentType::FlameSword, true,
                             MakerOf<FlameSwordEvolutionEquipment>());
}

}  // namespace dispeller
