#pragma once
#include <string>
#include <vector>

#include "frame/active_handle.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace dispeller {

class BoneEvolutionSkill;
class IAttackTarget;
class Unit;

/// A fragment thrown by the evolved bone (a component on a copy of its `fragmentObj`, not a fired
/// skill of its own). It flies straight in a random direction at 0.7 × the bone's speed,
/// spinning; the first target within (its radius + the bone's `Range`) × 0.5 that is not the
/// one the bone just struck takes the bone's damage with no knock-back, and the fragment ends.
/// One that hits nothing ends after half the bone's `Duration`. No hit lock, no screen check.
class BoneFragmentSkill : public engine::Component {
 public:
  static constexpr float kSpeedFactor = 0.7f;
  static constexpr float kReachFactor = 0.5f;
  static constexpr float kLifeFactor = 0.5f;

  /// Key of the tick entry (lane `Skill`).
  ActiveHandle funcKey;
  /// Targets collected by the latest tick; only valid during it.
  std::vector<IAttackTarget*> attackTargets;
  /// The evolved bone that threw it.
  engine::Ref<BoneEvolutionSkill> sourceSender;
  /// The target struck, set just before the fragment ends (null when it hit nothing).
  IAttackTarget* attackingTarget = nullptr;

  /// Activates the fragment at `startPos` on the map layer and throws it.
  void Send(Unit* sponsor, engine::Vector2 startPos, IAttackTarget* ignoreMonster,
            BoneEvolutionSkill* sourceSender);
  /// Reports to the bone (`FragAttack`), removes the tick and destroys the fragment.
  void Dispose();

  void OnDestroy() override;

 private:
  void Tick();
  /// The monster or building not to hit, compared by identity (empty once it is gone).
  engine::Ref<engine::Component> ignoreHandle_;
  float startTime_ = 0;
  bool disposed_ = false;
};

}  // namespace dispeller
