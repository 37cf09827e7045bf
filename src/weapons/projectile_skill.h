#pragma once
#include <string>
#include <vector>

#include "battlefield/projectile_motion.h"
#include "platform/engine/math.h"
#include "weapons/skill.h"

namespace dispeller {

class IAttackTarget;

/// Common ground of the fired skills that fly from the hero as one projectile: a tick entry in
/// scheduler lane `Skill` (key in `funcKey`) and the per-tick target list. Disposing removes the
/// tick before the base clean-up.
class ProjectileSkill : public Skill {
 public:
  /// Knock-back of an ordinary projectile hit, map units.
  static constexpr float kKnockBack = 20;

  /// Key of the tick entry (lane `Skill`); empty when none runs.
  ActiveHandle funcKey;
  /// Monsters, then buildings, as collected by the latest tick. Only valid during that tick.
  std::vector<IAttackTarget*> attackTargets;

  using Skill::Dispose;
  /// Removes the tick entry, then the base clean-up.
  void Dispose(bool disposing) override;

 protected:
  /// One pass of the weapon's hit logic; runs while the object exists.
  virtual void Tick() = 0;
  /// Joins `Tick` as a per-frame entry on lane `Skill`, key in `funcKey` (replacing a running
  /// one).
  void StartTick();
  /// Attaches a fresh motion component of `type` (started by the engine before its next frame).
  SkillMovement* AddMotion(SkillMovementType type);
  /// The sponsor's aiming centre: its position plus its `ShootCenterOffset`.
  engine::Vector2 SponsorShootCenter() const;
  /// Plays the effect "Audio/" + `name`.
  static void PlaySkillSound(const std::string& name);
};

/// A projectile with a hit lock (`lastAttackTargets`: target `objKey` → locked). Locks belong to
/// this fired skill; disposing forgets them, and a release that comes due afterwards does nothing.
class LockingProjectileSkill : public ProjectileSkill {
 public:
  HitLock lastAttackTargets;

  using ProjectileSkill::Dispose;
  /// Forgets the locks, then the projectile clean-up.
  void Dispose(bool disposing) override;
};

/// The blades that fly a fixed path and hit what they touch under a 1 s lock: the knife, the
/// axe and its evolution, and the boomerang. A target is touched when its centre lies within its
/// radius + `Range` + `ReachBonus()` of the blade. The knife and the axe end at their first hit;
/// the others keep going and leave only by the screen edge.
class ContactProjectileSkill : public LockingProjectileSkill {
 public:
  /// Seconds a struck target stays locked.
  static constexpr float kLockTime = 1;

 protected:
  virtual float ReachBonus() const { return 0; }
  virtual bool EndsAtFirstHit() const = 0;
  /// Common start of a blade: places it at the sponsor's shoot centre, takes the damage and
  /// clears the lock. The weapon then aims, attaches its motion and calls `StartTick()`.
  void Launch(Unit* sponsor);
  void Tick() override;
};

}  // namespace dispeller
