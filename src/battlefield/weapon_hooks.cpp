/*
 * Defines the empty static slots through which battlefield code calls the weapons, and treats the
 * set as a whole when asked whether it is ready or told to empty itself.
 */
#include "battlefield/weapon_hooks.h"

namespace dispeller {

std::function<std::optional<engine::Ref<Equipment>>(Equipment&, Charactor&, int32_t)>
    WeaponHooks::EquipSlot;
// Being a plain function pointer, this one cannot carry captured state as its neighbours can.
std::optional<SkillHit> (*WeaponHooks::SkillHitOf)(engine::Component*) = nullptr;
std::function<void()> WeaponHooks::UpdateSkillRange;
std::function<void(float)> WeaponHooks::LateUpdateSkillRange;
std::function<void()> WeaponHooks::EquipStartingWeapon;
std::function<void()> WeaponHooks::UpgradeStartingWeapon;
std::function<void()> WeaponHooks::EvolveStartingWeapon;
std::function<engine::GameObject*()> WeaponHooks::GarlicAura;

// One empty slot is enough to make this false.
bool WeaponHooks::Installed() {
  return EquipSlot && SkillHitOf && UpdateSkillRange && LateUpdateSkillRange && EquipStartingWeapon &&
         UpgradeStartingWeapon && EvolveStartingWeapon && GarlicAura;
}

void WeaponHooks::Clear() {
  EquipSlot = nullptr;
  SkillHitOf = nullptr;
  UpdateSkillRange = nullptr;
  LateUpdateSkillRange = nullptr;
  EquipStartingWeapon = nullptr;
  UpgradeStartingWeapon = nullptr;
  EvolveStartingWeapon = nullptr;
  GarlicAura = nullptr;
}

}  // namespace dispeller
