#pragma once
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "weapons/skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// The poison bottle: thrown on an arc from the hero's shoot centre towards a random monster
/// within 500 map units (any monster when none is that close), landing at most 500 map units
/// away. The splash leaves a pool that, every 0.4 s for `Duration` seconds, hits every monster
/// whose centre is at most `Range` from the pool (the radius is not added; buildings are never
/// hit; no knock-back). The pool stays visible 2 s more. Bottle and pool are disposed when they
/// leave the screen.
///
/// Template "skill/1014": `Img_Bottle` (the bottle picture), `particles` (the pool effects,
/// scaled by `RangeScale`) and `exploreParticles` (the splash).
class PoisonSkill : public Skill {
 public:
  /// Distance of the target draw and longest throw, map units.
  static constexpr float kThrowDistance = 500;
  /// Game seconds between pool pulses, and of the fade after the pool dried up.
  static constexpr float kPulsePeriod = 0.4f;
  static constexpr float kFadeTime = 2;
  /// Spin of the flying bottle, degrees per second.
  static constexpr float kSpinSpeed = 400;

  engine::Ref<engine::GameObject> Img_Bottle;
  std::vector<engine::Ref<engine::GameObject>> exploreParticles;
  std::vector<engine::Ref<engine::GameObject>> particles;
  ActiveHandle funcKey;
  /// The pool is active.
  bool isWorking = false;
  /// Game time of the splash, and of the last pool pulse.
  float workTime = 0;
  float attackTime = 0;
  std::vector<IAttackTarget*> attackTargets;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  void Dispose(bool disposing) override;

  /// Where a bottle thrown from `from` at a target at `target` lands.
  static engine::Vector2 LandingPoint(engine::Vector2 from, engine::Vector2 target);
  /// The bottle arrives: the pool starts.
  void Splash();
  /// Pool pulses while it works; the end after `Duration`.
  void Tick();
};

}  // namespace dispeller
