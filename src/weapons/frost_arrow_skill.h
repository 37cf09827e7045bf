#pragma once
#include "platform/engine/ref.h"
#include "weapons/projectile_skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Monster;

/// The frost arrow ("skill/1010"): shot at a random monster, it bursts at the first target whose
/// centre comes within its radius + 5. Every monster strictly closer than `Range` (the scaled
/// range) to the struck target's centre is hit (no knock-back) and frozen for `Duration`: tinted,
/// slowed to a fifth of its speed, with a frost effect (a copy of `particles`). A freeze replaces
/// a pending thaw, so the latest freeze holds for a full `Duration`. The struck target is then hit
/// once more, and the arrow stays visible for `Duration` + 0.5 s before it goes.
class FrostArrowSkill : public ProjectileSkill {
 public:
  /// Added to the target's radius for contact, map units.
  static constexpr float kContactReach = 5;
  /// `MoveSpeedUp` of a frozen monster (percent).
  static constexpr float kFrozenSpeedUp = -80;
  /// Extra seconds the frost effect and the burst outlive the freeze.
  static constexpr float kEffectExtra = 0.3f;
  static constexpr float kBurstExtra = 0.5f;

  /// The arrow picture, hidden at the burst.
  engine::Ref<engine::GameObject> Img_bollet;
  /// The frost effect template: an inactive child copied onto each frozen monster.
  engine::Ref<engine::GameObject> particles;

  void Send(Unit* sponsor) override;

  /// Freezes `monster` for `duration` seconds (replacing a pending thaw) and puts a copy of
  /// `particles` on it for `duration` + 0.3 s.
  void Freeze(Monster& monster, float duration);

 protected:
  void Tick() override;

 private:
  engine::Ref<SkillMovement> motion_;
};

}  // namespace dispeller
