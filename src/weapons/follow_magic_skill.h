#pragma once
#include "platform/engine/ref.h"
#include "weapons/projectile_skill.h"

namespace engine {
class ParticleSystem;
}

namespace dispeller {

/// The magic missile ("skill/1001"): homes on the target (monster or building) nearest to the
/// hero's shoot centre and retargets the nearest one when it dies. It strikes when closer than
/// the target's radius × 0.5 − 10 to its centre: the glow goes out, the explosion shows for 2 s
/// and the missile goes. It ignores the screen edge and gives up after 10 s; with no target at
/// the shot it is disposed at once.
class FollowMagicSkill : public ProjectileSkill {
 public:
  /// Seconds of flight before the missile gives up.
  static constexpr float kLifeTime = 10;
  /// Seconds the explosion stays before the object goes.
  static constexpr float kExplosionTime = 2;

  /// The flying glow and the explosion.
  engine::Ref<engine::ParticleSystem> skillPartical;
  engine::Ref<engine::ParticleSystem> explPartical;

  void Send(Unit* sponsor) override;

 protected:
  void Tick() override;

 private:
  /// Follows the target nearest to `from`; false when there is none.
  bool FollowNearest(engine::Vector2 from);
  void OnTargetLost();

  engine::Ref<engine::Component> target_;
  engine::Ref<SkillMovement> motion_;
  float startTime_ = 0;
};

}  // namespace dispeller
