#pragma once
#include <vector>

#include "platform/engine/ref.h"
#include "weapons/bone_skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// The evolved bone ("skill/1008s"): the bone that ignores the screen edge and throws three
/// fragments at each hit (`BoneFragmentSkill`, copies of `fragmentObj`), none of which can hit
/// the target just struck. When its `Duration` has elapsed it hides and stops where it is, and
/// goes once its last fragment is gone.
class BoneEvolutionSkill : public BoneSkill {
 public:
  /// Fragments thrown per hit.
  static constexpr int kFragmentsPerHit = 3;

  /// The fragment template: an inactive child of the bone's template carrying a
  /// `BoneFragmentSkill`.
  engine::Ref<engine::GameObject> fragmentObj;
  /// The fragments still flying.
  std::vector<engine::Ref<engine::GameObject>> Frags;

  void Send(Unit* sponsor) override;
  /// Off screen only happens through an explicit check; it ends the ticks but keeps the object
  /// for its fragments.
  void OnInvesible() override { Dispose(false); }
  using BoneSkill::Dispose;
  /// Clears the lock and the tick, hides the picture (child "icon") and stops the motion. With
  /// `disposing` the object goes now; otherwise a per-frame entry on lane `LateDo` disposes of it
  /// in the first pass that finds `Frags` empty.
  void Dispose(bool disposing) override;

  /// Throws one fragment from the bone's position that cannot hit `ignoreMonster`.
  void CreateAFrag(IAttackTarget* ignoreMonster);
  /// A fragment ends: it leaves `Frags`, and a struck `target` takes the bone's damage with no
  /// knock-back.
  void FragAttack(engine::GameObject* obj, IAttackTarget* target);

 protected:
  void AfterHit(IAttackTarget& target) override;
  void OnDurationElapsed() override { Dispose(false); }
};

}  // namespace dispeller
