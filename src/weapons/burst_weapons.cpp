#include "platform/engine/component_registry.h"
#include "weapons/dart_equipment.h"
#include "weapons/dart_skill.h"
#include "weapons/equipment_factory.h"
#include "weapons/flame_sword_equipment.h"
#include "weapons/flame_sword_evolution_equipment.h"
#include "weapons/flame_sword_evolution_skill.h"
#include "weapons/flame_sword_skill.h"
#include "weapons/weapon_families.h"

namespace dispeller {

namespace {

template <class Slot>
EquipmentFactory::Maker MakerOf() {
  return [](engine::GameObject& hero) -> Equipment* { return hero.AddComponent<Slot>(); };
}

/// Template fields every fired skill of the family binds.
template <class T>
void BindSkillFields(engine::ComponentRegistry::Builder<T>& builder) {
  builder.Field("isCheckingOutScreen", &Skill::isCheckingOutScreen).Field("side", &Skill::side);
}

}  // namespace

void RegisterBurstWeapons() {
  auto dart = engine::ComponentRegistry::Register<DartSkill>("DartSkill");
  dart.Field("bulletItem", &DartSkill::bulletItem);
  BindSkillFields(dart);
  auto flameSword = engine::ComponentRegistry::Register<FlameSwordSkill>("FlameSwordSkill");
  flameSword.Field("bulletItem", &FlameSwordSkill::bulletItem);
  BindSkillFields(flameSword);
  auto evolution =
      engine::ComponentRegistry::Register<FlameSwordEvolutionSkill>("FlameSwordEvolutionSkill");
  evolution.Field("bulletItem", &FlameSwordSkill::bulletItem);
  BindSkillFields(evolution);

  EquipmentFactory::Register(EquipmentType::Dart, false, MakerOf<DartEquipment>());
  EquipmentFactory::Register(EquipmentType::FlameSword, false, MakerOf<FlameSwordEquipment>());
  EquipmentFactory::Register(EquipmentType::FlameSword, true,
                             MakerOf<FlameSwordEvolutionEquipment>());
}

}  // namespace dispeller
