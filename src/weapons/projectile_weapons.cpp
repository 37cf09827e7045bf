/*
 * Registers the projectile weapons in one call, in two halves. The first registers the skill
 * components under name strings, some with fields bound by name to member pointers. The second
 * gives the equipment factory a maker for each weapon slot, keyed by equipment type and a flag for
 * the evolved form. At run time a slot fires a template, and the skill component on it does the
 * flying and hitting.
 */
#include "platform/engine/component_registry.h"
#include "platform/engine/particle_system.h"
#include "weapons/axe_equipment.h"
#include "weapons/axe_evolution_equipment.h"
#include "weapons/axe_evolution_skill.h"
#include "weapons/axe_skill.h"
#include "weapons/bone_equipment.h"
#include "weapons/bone_evolution_equipment.h"
#include "weapons/bone_evolution_skill.h"
#include "weapons/bone_fragment_skill.h"
#include "weapons/bone_skill.h"
#include "weapons/boomerang_equipment.h"
#include "weapons/boomerang_skill.h"
#include "weapons/equipment_factory.h"
#include "weapons/follow_magic_equipment.h"
#include "weapons/follow_magic_skill.h"
#include "weapons/frost_arrow_equipment.h"
#include "weapons/frost_arrow_skill.h"
#include "weapons/knife_equipment.h"
#include "weapons/knife_skill.h"
#include "weapons/shuttle_equipment.h"
#include "weapons/shuttle_skill.h"
#include "weapons/weapon_families.h"
#include "weapons/weapon_registration.h"

namespace dispeller {

void RegisterProjectileWeapons() {
  // The string is the key the class is registered under, so renaming a class does not rename its
  // key.
  RegisterSkill<KnifeSkill>("KnifeSkill");
  RegisterSkill<AxeSkill>("AxeSkill");
  RegisterSkill<AxeEvolutionSkill>("AxeEvolutionSkill");
  RegisterSkill<BoomerangSkill>("BoomerangSkill");
  RegisterSkill<BoneSkill>("BoneSkill");
  RegisterSkill<BoneEvolutionSkill>("BoneEvolutionSkill")
      .Field("fragmentObj", &BoneEvolutionSkill::fragmentObj);
  // The fragment is registered as a plain component, not through `RegisterSkill`, and has no slot
  // below.
  engine::ComponentRegistry::Register<BoneFragmentSkill>("BoneFragmentSkill");
  // The spelling of a field string is part of its registered name, so tidying it changes the name
  // the field is known by.
  RegisterSkill<FollowMagicSkill>("FollowMagicSkill")
      .Field("skillPartical", &FollowMagicSkill::skillPartical)
      .Field("explPartical", &FollowMagicSkill::explPartical);
  RegisterSkill<FrostArrowSkill>("FrostArrowSkill")
      .Field("Img_bollet", &FrostArrowSkill::Img_bollet)
      .Field("particles", &FrostArrowSkill::particles);
  RegisterSkill<ShuttleSkill>("ShuttleSkill");

  // The flag belongs to the key: Axe and Bone appear twice, with false for the plain slot and true
  // for the evolved one, while the other types here have only the false entry.
  EquipmentFactory::Register(EquipmentType::FollowMagic, false, MakerOf<FollowMagicEquipment>());
  EquipmentFactory::Register(EquipmentType::Boomerang, false, MakerOf<BoomerangEquipment>());
  EquipmentFactory::Register(EquipmentType::Axe, false, MakerOf<AxeEquipment>());
  EquipmentFactory::Register(EquipmentType::Axe, true, MakerOf<AxeEvolutionEquipment>());
  EquipmentFactory::Register(EquipmentType::Knife, false, MakerOf<KnifeEquipment>());
  EquipmentFactory::Register(EquipmentType::Bone, false, MakerOf<BoneEquipment>());
  EquipmentFactory::Register(EquipmentType::Bone, true, MakerOf<BoneEvolutionEquipment>());
  EquipmentFactory::Register(EquipmentType::FrostArrow, false, MakerOf<FrostArrowEquipment>());
  EquipmentFactory::Register(EquipmentType::Shuttle, false, MakerOf<ShuttleEquipment>());
}

}  // namespace dispeller
