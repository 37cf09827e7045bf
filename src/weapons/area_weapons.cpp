/*
 * Makes the garlic, death book, wipe and shield weapons known to the game through one call that
 * fills two tables. The skill entries tie a class name to its component class and field names to
 * the members they fill. The equipment entries tie an `EquipmentType` and an evolved flag to a
 * maker of the slot class. The strings must match whatever refers to these skills and fields by
 * name, so renaming a C++ member does not require changing its string.
 */
#include "platform/engine/component_registry.h"
#include "platform/engine/particle_system.h"
#include "weapons/death_book_equipment.h"
#include "weapons/death_book_evolution_equipment.h"
#include "weapons/death_book_evolution_skill.h"
#include "weapons/death_book_skill.h"
#include "weapons/equipment_factory.h"
#include "weapons/garlic_equipment.h"
#include "weapons/garlic_skill.h"
#include "weapons/shield_equipment.h"
#include "weapons/shield_skill.h"
#include "weapons/weapon_families.h"
#include "weapons/weapon_registration.h"
#include "weapons/wipe_equipment.h"
#include "weapons/wipe_evolution_equipment.h"
#include "weapons/wipe_evolution_skill.h"
#include "weapons/wipe_skill.h"

namespace dispeller {

void RegisterAreaWeapons() {
  RegisterSkill<GarlicSkill>("GarlicSkill");
  RegisterSkill<DeathBookSkill>("DeathBookSkill").Field("image", &DeathBookSkill::image);
  // `image` is declared in `DeathBookSkill`, so the inherited field is listed through the base
  // class, next to the evolved skill's own `explPart`.
  RegisterSkill<DeathBookEvolutionSkill>("DeathBookEvolutionSkill")
      .Field("image", &DeathBookSkill::image)
      .Field("explPart", &DeathBookEvolutionSkill::explPart);
  RegisterSkill<WipeSkill>("WipeSkill")
      .Field("left", &WipeSkill::left)
      .Field("right", &WipeSkill::right);
  RegisterSkill<WipeEvolutionSkill>("WipeEvolutionSkill")
      .Field("left", &WipeSkill::left)
      .Field("right", &WipeSkill::right)
      .Field("wipePartLeft", &WipeEvolutionSkill::wipePartLeft)
      .Field("wipePartRight", &WipeEvolutionSkill::wipePartRight);
  RegisterSkill<ShieldSkill>("ShieldSkill").Field("particles", &ShieldSkill::particles);

  // The flag selects the evolved slot: `DeathBook` with false makes `DeathBookEquipment`, with
  // true `DeathBookEvolutionEquipment`. Garlic and shield get an entry for false only.
  EquipmentFactory::Register(EquipmentType::Garlic, false, MakerOf<GarlicEquipment>());
  EquipmentFactory::Register(EquipmentType::DeathBook, false, MakerOf<DeathBookEquipment>());
  EquipmentFactory::Register(EquipmentType::DeathBook, true,
                             MakerOf<DeathBookEvolutionEquipment>());
  EquipmentFactory::Register(EquipmentType::Wipe, false, MakerOf<WipeEquipment>());
  EquipmentFactory::Register(EquipmentType::Wipe, true, MakerOf<WipeEvolutionEquipment>());
  EquipmentFactory::Register(EquipmentType::Shield, false, MakerOf<ShieldEquipment>());
}

}  // namespace dispeller
