#pragma once
#include <string>
#include <vector>

#include "weapons/skill.h"

namespace dispeller {

class Monster;

/// The thunder: a bolt dropped onto a random monster within 1000 map units of the hero (any
/// monster when none is that close). 0.15 s later everything whose centre lies within its
/// radius + `Range` of the strike point is hit (no knock-back), and the bolt goes 2 s after
/// that. The strike point is fixed when the bolt is sent: a monster that walked away is missed.
/// Without any monster the shot is disposed at once.
///
/// Template "skill/1011".
class ThunderSkill : public Skill {
 public:
  /// Distance of the target draw, map units; game seconds from the bolt to its hit and from the
  /// hit to the removal.
  static constexpr float kTargetDistance = 1000;
  static constexpr float kStrikeDelay = 0.15f;
  static constexpr float kRemoveDelay = 2;

  /// The pending strike, then the pending removal (one-shots).
  ActiveHandle funcKey;
  HitLock lastAttackTargets;
  std::vector<IAttackTarget*> attackTargets;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  void Dispose(bool disposing) override;

  /// The random target of a ground strike (none without monsters).
  static Monster* DrawTarget(float distance);
  /// Hits every target within its radius + `Range` of the skill's position (knock-back 0).
  void StrikeArea();

 protected:
  /// Common start of a strike: values, target, placement at the target. False (the skill then
  /// disposed) without a target.
  bool PlaceOnTarget(Unit* sponsor);
};

}  // namespace dispeller
