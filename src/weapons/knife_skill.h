#pragma once
#include "weapons/projectile_skill.h"

namespace dispeller {

/// The knife ("skill/1007"): flies straight along the hero's last movement direction (left
/// before the hero has moved), starting 30 map units ahead of the shoot centre and turned once
/// to face its flight. Ends at its first hit or off screen.
class KnifeSkill : public ContactProjectileSkill {
 public:
  /// Distance ahead of the shoot centre where the knife appears, map units.
  static constexpr float kStartAhead = 30;

  void Send(Unit* sponsor) override;

 protected:
  bool EndsAtFirstHit() const override { return true; }
};

}  // namespace dispeller
