/*
 * Keeps one table of maker functions, keyed by weapon type and by plain or evolved form, and calls
 * the matching one on request.
 */
#include "weapons/equipment_factory.h"

#include <map>
#include <utility>

namespace dispeller {
namespace {

// The table is built on first use, so registration works however early in start-up it happens.
std::map<std::pair<EquipmentType, bool>, EquipmentFactory::Maker>& Makers() {
  static std::map<std::pair<EquipmentType, bool>, EquipmentFactory::Maker> makers;
  return makers;
}

}  // namespace

void EquipmentFactory::Register(EquipmentType type, bool evolved, Maker make) {
  if (make)
    Makers()[{type, evolved}] = std::move(make);
  else
    Makers().erase({type, evolved});
}

Equipment* EquipmentFactory::Make(EquipmentType type, bool evolved, engine::GameObject& hero) {
  auto it = Makers().find({type, evolved});
  // The maker's own null passes through, so callers can't tell it from a missing registration.
  return it == Makers().end() ? nullptr : it->second(hero);
}

bool EquipmentFactory::IsRegistered(EquipmentType type, bool evolved) {
  return Makers().contains({type, evolved});
}

void EquipmentFactory::Clear() { Makers().clear(); }

}  // namespace dispeller
