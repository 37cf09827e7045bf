#pragma once

namespace dispeller {

/// Each weapon family registers its slots with `EquipmentFactory` and its fired skills as
/// template components. `RegisterWeaponComponents()` calls all four once at start-up.

/// Magic missile, boomerang, axe (and evolved), knife, bone (and evolved), frost arrow, shuttle.
void RegisterProjectileWeapons();
/// Garlic aura, death book (and evolved), wipe (and evolved), shield.
void RegisterAreaWeapons();
/// Flame sword (and evolved), dart.
void RegisterBurstWeapons();
/// Thunder (and evolved), poison bottle.
void RegisterGroundWeapons();

}  // namespace dispeller
