#pragma once
#include "weapons/axe_skill.h"

namespace dispeller {

/// The evolved axe ("skill/1003s"): thrown like the axe, reaching 80 map units further, and
/// hitting every target it passes (each at most once a second) until it leaves the screen.
class AxeEvolutionSkill : public AxeSkill {
 public:
  static constexpr float kReachBonus = 80;

 protected:
  float ReachBonus() const override { return kReachBonus; }
  bool EndsAtFirstHit() const override { return false; }
};

}  // namespace dispeller
