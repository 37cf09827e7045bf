#pragma once
#include "weapons/projectile_skill.h"

namespace dispeller {

/// The bone ("skill/1008"): thrown at a random monster, spinning; at each hit it flies back the
/// way it came. A target within (its radius + `Range`) × 0.5 is hit when it is unlocked and more
/// than 0.05 s have passed since the last hit (or the throw); a hit locks that target for 0.1 s
/// and ends the scan for the tick. The bone ends after `Duration` or off screen; with no monster
/// at the throw it is disposed at once.
class BoneSkill : public LockingProjectileSkill {
 public:
  static constexpr float kLockTime = 0.1f;
  /// Least time between two hits (and from the throw to the first), seconds.
  static constexpr float kHitInterval = 0.05f;
  static constexpr float kReachFactor = 0.5f;

  void Send(Unit* sponsor) override;

 protected:
  void Tick() override;
  /// Runs after each hit, once the direction has been reversed.
  virtual void AfterHit(IAttackTarget& /*target*/) {}
  /// Runs when `Duration` has elapsed.
  virtual void OnDurationElapsed() { Dispose(); }

  /// Game time of the throw and of the latest hit.
  float startTime_ = 0;
  float lastHitTime_ = 0;
  engine::Ref<SkillMovement> motion_;
};

}  // namespace dispeller
