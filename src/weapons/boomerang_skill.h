#pragma once
#include "weapons/projectile_skill.h"

namespace dispeller {

/// The boomerang ("skill/1002"): thrown in a random whole-degree direction, it slows, turns and
/// comes back past the hero, spinning counter-clockwise at 1200 degrees per second; it hits every
/// target it passes, out and back (each at most once a second), until it leaves the screen.
class BoomerangSkill : public ContactProjectileSkill {
 public:
  static constexpr float kBoomerangLength = 100;
  static constexpr float kSpinSpeed = 1200;

  void Send(Unit* sponsor) override;

 protected:
  bool EndsAtFirstHit() const override { return false; }
};

}  // namespace dispeller
