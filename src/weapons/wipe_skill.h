#pragma once
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "weapons/skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// The wipe, the hero's starting weapon: one sideways sweep at the moment it is sent, shown for
/// one second (engine time, so it also ends while the game is paused) while it follows the hero.
/// Only the side the hero faces is shown, unless the weapon's own projectile count (base +
/// growth, not the hero's `Copy`) exceeds 1, which shows both. A shown side hits every target in
/// the band |dy| ≤ r + `Range` / 5 whose centre lies up to r + `Range` towards that side
/// (knock-back 20); a target exactly level with the hero (dx = 0) is not hit.
///
/// Template "skill/1006": the halves `left` and `right`, each with its visible slash as first
/// child (scaled by `RangeScale`).
class WipeSkill : public Skill {
 public:
  static constexpr float kKnockBack = 20;
  /// Engine seconds the sweep stays visible.
  static constexpr float kShowTime = 1;

  /// Key of the tick that keeps it on the hero.
  ActiveHandle func;
  engine::Ref<engine::GameObject> left;
  engine::Ref<engine::GameObject> right;
  std::vector<IAttackTarget*> attackTargets;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  void Dispose(bool disposing) override;
  /// The sweep stays with the hero; leaving the screen ends nothing.
  void OnInvesible() override {}

  /// Whether the left and the right half are shown, read from the values and the hero's facing.
  bool LeftShown() const;
  bool RightShown() const;

  /// Whether a shown half hits a target `d` (centre − fired skill) away with radius `r` for
  /// reach `range`.
  static bool SweepHits(engine::Vector2 d, float r, float range, bool leftShown, bool rightShown);

 protected:
  /// Values, scaling and sides shared with the evolved wipe (steps before the sweep).
  void Prepare(Unit* sponsor);
  /// The single sweep over every target, at once.
  void Sweep();
};

}  // namespace dispeller
