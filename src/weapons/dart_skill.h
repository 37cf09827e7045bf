#pragma once
#include <string>
#include <vector>

#include "weapons/burst_projectiles.h"
#include "weapons/skill.h"

namespace dispeller {

/// The dart's fired skill: stays at the cast point while its darts spiral outwards from it,
/// spinning. Darts pierce; a target hit by any dart is locked against this burst for 1 s. The
/// burst ends when every dart has left the screen, or at once when the cast point has.
class DartSkill : public Skill {
 public:
  /// Radius growth of the spiral is `Speed`; these are the fixed parts of a dart's motion.
  static constexpr float kRevolutionSpeed = 150;  // degrees per second at the start
  static constexpr float kSpinSpeed = 1600;       // degrees per second, clockwise
  static constexpr float kLockTime = 1;           // seconds
  static constexpr float kKnockBack = 20;         // map units

  /// The dart template (an inactive object of the fired skill's template).
  engine::Ref<engine::GameObject> bulletItem;
  /// Key of the tick entry (lane `Skill`); empty when none.
  ActiveHandle funcKey;
  HitLock lastAttackTargets;
  std::vector<IAttackTarget*> attackTargets;
  /// The darts in flight, in creation order.
  BurstProjectiles Darts;

  /// Places the burst at the hero, makes `GetBulletCount()` darts evenly spread from a random
  /// start angle and starts the tick.
  void Send(Unit* sponsor) override;
  void Dispose(bool disposing) override;
  void OnInvesible() override;
  using Skill::Dispose;

  /// A new dart under this skill; null when the template cannot be copied.
  engine::GameObject* GetOneDart();
  /// Start angle of dart `index` of `count` after the random start `startAngle`, degrees.
  static int32_t DartAngle(int32_t count, int32_t index, int32_t startAngle);

 private:
  void Tick();
};

}  // namespace dispeller
