#pragma once
#include "weapons/flame_sword_skill.h"

namespace dispeller {

/// The evolved flame sword's fired skill: a full ring of fireballs that pierce. A target hit by
/// the ring is locked against it for 1 s; each hit leaves a copy of the hit effect on the target
/// for 1.5 s. Only fireballs whose child "fireBall" is active hit.
class FlameSwordEvolutionSkill : public FlameSwordSkill {
 public:
  static constexpr float kLockTime = 1;  // seconds

  /// Degrees between neighbouring fireballs of a ring of `count` (0 when `count` ≤ 0).
  static int32_t RingStep(int32_t count) { return count > 0 ? 360 / count : 0; }

 protected:
  int32_t AngleStep(int32_t count) const override { return RingStep(count); }
  const char* ArmedChildName() const override { return "fireBall"; }
  void AfterHit(engine::GameObject& fireBall, IAttackTarget& target) override;
  float LockTime() const override { return kLockTime; }
};

}  // namespace dispeller
