#pragma once
#include <string>

#include "platform/engine/math.h"

namespace engine {
class Component;
struct RectTransform;
}  // namespace engine

namespace dispeller {

/// Anything a weapon can hit: monsters and destructible buildings (not the hero). Weapons reach
/// targets only through these operations.
class IAttackTarget {
 public:
  virtual ~IAttackTarget() = default;

  /// The target's UI transform, or null when its scene object is gone. Valid for the current
  /// call only: do not store it; keep a handle to the object instead.
  virtual engine::RectTransform* GetUiTransform() = 0;
  /// The target's battlefield identity (`objKey`); weapons key their hit bookkeeping on it.
  virtual const std::string& GetObjKey() const = 0;
  /// Collision radius in map units (a monster's `MaterialRadius`, a building's 50).
  virtual float GetMaterialRadius() const = 0;
  /// The target's anchored position in map units.
  virtual engine::Vector2 GetCenterPosition() const = 0;
  /// Delivers a hit. `item` is what hit: a fired skill for weapon hits, a monster for the hero's
  /// contact hits; receivers test its kind (a skill's hit through `WeaponHooks::HitOf`) and
  /// ignore kinds they do not take. `item` may be null, which receivers ignore too. `attackLength` is the knock-back
  /// distance in map units.
  virtual void Attacked(engine::Component* item, float attackLength) = 0;
};

}  // namespace dispeller
