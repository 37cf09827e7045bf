#pragma once
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "weapons/equipment_factory.h"
#include "weapons/skill.h"

namespace dispeller {

/// The slot maker of a weapon slot class: the slot is a component added to the hero's object.
template <class Slot>
EquipmentFactory::Maker MakerOf() {
  return [](engine::GameObject& hero) -> Equipment* { return hero.AddComponent<Slot>(); };
}

/// Registers a fired skill's class under its template type name with the base fields every
/// template may set; the caller chains the class's own fields.
template <class T>
engine::ComponentRegistry::Builder<T> RegisterSkill(const std::string& name) {
  auto builder = engine::ComponentRegistry::Register<T>(name);
  builder.Field("isCheckingOutScreen", &Skill::isCheckingOutScreen).Field("side", &Skill::side);
  return builder;
}

}  // namespace dispeller
