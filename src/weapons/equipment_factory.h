#pragma once
#include <functional>

#include "weapons/equipment_type.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Equipment;

/// Makes the weapon slot of a type. Each weapon family registers a maker per slot class at
/// start-up (inside its `Register...Weapons()`); the roster asks for slots by type.
///
///   EquipmentFactory::Register(EquipmentType::Knife, false, [](engine::GameObject& hero) {
///     return hero.AddComponent<KnifeEquipment>();
///   });
struct EquipmentFactory {
  /// Adds a new, not yet equipped slot component to `hero` and returns it (the hero's object
  /// owns it). May return null when it cannot make one.
  using Maker = std::function<Equipment*(engine::GameObject& hero)>;

  /// Sets the maker of the plain (`evolved` false) or evolved slot of `type`, replacing an
  /// earlier one. An empty maker unregisters.
  static void Register(EquipmentType type, bool evolved, Maker make);
  /// A new slot on `hero`, or null when no maker is registered for it (or the maker made none).
  static Equipment* Make(EquipmentType type, bool evolved, engine::GameObject& hero);
  static bool IsRegistered(EquipmentType type, bool evolved);
  /// Forgets every maker (tests).
  static void Clear();
};

}  // namespace dispeller
