/*
 * Makes the thunder and poison weapons available by name and by type: skill components are
 * registered under string names with their bindable fields, and equipment makers under a type and
 * an evolution flag.
 */
#include "platform/engine/component_registry.h"
#include "weapons/equipment_factory.h"
#include "weapons/poison_equipment.h"
#include "weapons/poison_skill.h"
#include "weapons/thunder_equipment.h"
#include "weapons/thunder_evolution_equipment.h"
#include "weapons/thunder_evolution_skill.h"
#include "weapons/thunder_skill.h"
#include "weapons/weapon_families.h"
#include "weapons/weapon_registration.h"

namespace dispeller {

void RegisterGroundWeapons() {
  RegisterSkill<ThunderSkill>("ThunderSkill");
  // The strings are separate from the C++ identifiers, so renaming a member does not rename its
  // field.
  RegisterSkill<ThunderEvolutionSkill>("ThunderEvolutionSkill")
      .Field("PartObj", &ThunderEvolutionSkill::PartObj)
      .Field("color", &ThunderEvolutionSkill::color);
  RegisterSkill<PoisonSkill>("PoisonSkill")
      .Field("Img_Bottle", &PoisonSkill::Img_Bottle)
      .Field("particles", &PoisonSkill::particles)
      .Field("exploreParticles", &PoisonSkill::exploreParticles);

  // The flag selects the evolved slot: Thunder registers both forms, Poison only the basic one.
  EquipmentFactory::Register(EquipmentType::Thunder, false, MakerOf<ThunderEquipment>());
  EquipmentFactory::Register(EquipmentType::Thunder, true, MakerOf<ThunderEvolutionEquipment>());
  EquipmentFactory::Register(EquipmentType::Poison, false, MakerOf<PoisonEquipment>());
}

}  // namespace dispeller
