#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace dispeller {

class Charactor;
class Equipment;

/// What a target reads of the fired skill that hit it.
struct SkillHit {
  int32_t damage = 0;
  engine::Vector2 position;
};

/// The calls through which the battlefield reaches the hero's weapons, which sit above it.
/// Installed once at boot; while one is empty its call does nothing (nothing reads as a skill,
/// no reach is rebuilt, no weapon is equipped).
struct WeaponHooks {
  /// Equips the weapon slot `item` on `hero` at `level`: its handle, or nothing when the slot
  /// cannot be equipped.
  static std::function<std::optional<engine::Ref<Equipment>>(Equipment& item, Charactor& hero,
                                                             int32_t level)>
      EquipSlot;
  /// The hit carried by `item` when it is a fired skill; empty for anything else.
  static std::optional<SkillHit> (*SkillHitOf)(engine::Component* item);
  /// Rebuilds the reach of the weapons whose reach is built once (the garlic's ring), now...
  static std::function<void()> UpdateSkillRange;
  /// ... or after `delay` seconds.
  static std::function<void(float delay)> LateUpdateSkillRange;
  /// Equips the starting weapon (the Wipe) when the hero has none yet.
  static std::function<void()> EquipStartingWeapon;
  /// The test keys' upgrade and evolution of the starting weapon.
  static std::function<void()> UpgradeStartingWeapon;
  static std::function<void()> EvolveStartingWeapon;
  /// The garlic's aura object, sorted on the map with the units; null without one.
  static std::function<engine::GameObject*()> GarlicAura;

  static std::optional<SkillHit> HitOf(engine::Component* item) {
    return SkillHitOf ? SkillHitOf(item) : std::nullopt;
  }
  static bool Installed();
  static void Clear();
};

}  // namespace dispeller
