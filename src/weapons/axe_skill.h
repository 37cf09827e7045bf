#pragma once
#include "weapons/projectile_skill.h"

namespace dispeller {

/// The axe ("skill/1003"): thrown straight up on a boomerang path (it rises, stops, then falls
/// faster and faster), spinning clockwise at 400 degrees per second. Ends at its first hit or
/// when it falls off the screen.
class AxeSkill : public ContactProjectileSkill {
 public:
  /// `BoomerangLength` of the throw, map units.
  static constexpr float kBoomerangLength = 200;
  static constexpr float kSpinSpeed = 400;

  void Send(Unit* sponsor) override;

 protected:
  bool EndsAtFirstHit() const override { return true; }
};

}  // namespace dispeller
