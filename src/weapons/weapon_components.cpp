/*
 * Registers the four weapon families by calling their registration functions in turn.
 */
#include "weapons/weapon_components.h"

#include "weapons/weapon_families.h"

namespace dispeller {

void RegisterWeaponComponents() {
  RegisterProjectileWeapons();
  RegisterAreaWeapons();
  RegisterBurstWeapons();
  RegisterGroundWeapons();
}

}  // namespace dispeller
