#pragma once
#include <string>
#include <vector>

#include "weapons/burst_projectiles.h"
#include "weapons/skill.h"

namespace dispeller {

/// The flame sword's fired skill: stays at the cast point and throws a fan of fireballs in
/// straight lines. Each fireball hits at most one target and then stops, shows its hit effect on
/// the target and vanishes 1.5 s later; each target is hit at most once per burst.
///
/// A fireball template has the children "image" (plain picture; only fireballs showing it can
/// hit), "fireBall" (the evolved picture) and "HitPart" (the hit effect).
class FlameSwordSkill : public Skill {
 public:
  static constexpr float kKnockBack = 20;    // map units
  static constexpr float kFadeDelay = 1.5f;  // seconds from a hit to the fireball's end
  static constexpr int32_t kNarrowFan = 75;  // fan width in degrees up to 5 fireballs

  /// The fireball template (an inactive object of the fired skill's template).
  engine::Ref<engine::GameObject> bulletItem;
  /// Key of the tick entry (lane `Skill`); empty when none.
  ActiveHandle funcKey;
  HitLock lastAttackTargets;
  std::vector<IAttackTarget*> attackTargets;
  /// The fireballs in flight, in creation order.
  BurstProjectiles FireBalls;

  /// Places the burst at the hero, plays "Skill_1009", throws `GetBulletCount()` fireballs from a
  /// random start angle and starts the tick.
  void Send(Unit* sponsor) override;
  void Dispose(bool disposing) override;
  void OnInvesible() override;
  using Skill::Dispose;

  /// A new fireball under this skill; null when the template cannot be copied.
  engine::GameObject* GetOneFireBall();
  /// Degrees between neighbouring fireballs of a fan of `count` (0 when `count` ≤ 0).
  static int32_t FanStep(int32_t count);

 protected:
  /// Degrees between neighbouring fireballs of this weapon.
  virtual int32_t AngleStep(int32_t count) const { return FanStep(count); }
  /// The child whose being active lets a fireball hit.
  virtual const char* ArmedChildName() const { return "image"; }
  /// What a hit of `fireBall` on `target` does besides the damage.
  virtual void AfterHit(engine::GameObject& fireBall, IAttackTarget& target);
  /// Lock time of a hit target; 0 keeps it locked for the burst's life.
  virtual float LockTime() const { return 0; }

 private:
  struct ArmedBall {
    engine::Ref<engine::GameObject> fireBall;
    engine::Ref<engine::GameObject> armed;
    engine::Vector2 position;  // map position at the start of the tick
  };

  void Tick();

  std::vector<ArmedBall> armedParts_;
};

}  // namespace dispeller
