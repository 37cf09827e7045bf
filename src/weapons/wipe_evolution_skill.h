#pragma once
#include "weapons/wipe_skill.h"

namespace dispeller {

/// The evolved wipe: the sweep of the wipe at the cast point, then the shown halves travel
/// outwards at 600 map units per second for 2 game seconds, leaving the hero behind. A
/// travelling half hits a target in the band |dy| ≤ w, w = r + `Range` × 0.25, that lies less
/// than w beyond its current x on its own side (knock-back 20), each target at most once a
/// second.
///
/// Template "skill/1006s": `left` and `right` as the wipe's, and the trailing effects
/// `wipePartLeft` and `wipePartRight`, each with its visible part as first child.
class WipeEvolutionSkill : public WipeSkill {
 public:
  static constexpr float kTravelSpeed = 600;
  static constexpr float kLifetime = 2;
  static constexpr float kLockTime = 1;

  engine::Ref<engine::GameObject> wipePartLeft;
  engine::Ref<engine::GameObject> wipePartRight;
  HitLock lastAttackTargets;
  /// Game time of `Send`.
  float startTime = 0;

  void Send(Unit* sponsor) override;
  void Dispose(bool disposing) override;
  using WipeSkill::Dispose;
  void OnInvesible() override { Skill::OnInvesible(); }

  /// Hit test of the travelling halves, and the end after 2 s.
  void Tick();
  /// Whether a half at `halfX` on the given side hits a target at `target` (radius `r`) with the
  /// skill at height `skillY`.
  static bool HalfHits(bool leftHalf, float halfX, float skillY, engine::Vector2 target, float r,
                       float range);
};

}  // namespace dispeller
