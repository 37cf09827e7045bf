#pragma once
#include "weapons/death_book_skill.h"

namespace dispeller {

/// The evolved death book: the books fly, grow and end as the death book's, but strike along a
/// ring of width 2 × (target radius + 10) at radius 220: a target in the half-turn a book has
/// just swept is hit (knock-back 5), locked for 0.2 s, and marked by a short blast.
///
/// Template "skill/1004s": `image` is the book and `explPart` the blast, inactive children that
/// are copied.
class DeathBookEvolutionSkill : public DeathBookSkill {
 public:
  /// Half width of the ring beyond the target's radius, map units.
  static constexpr float kRingMargin = 10;
  static constexpr float kEvolutionLockTime = 0.2f;
  /// Game seconds a blast stays on its target.
  static constexpr float kBlastLifetime = 1.5f;

  /// The blast placed on a struck target.
  engine::Ref<engine::GameObject> explPart;

  /// `angle` reduced by whole turns into (−180, 180].
  static float ReduceAngle(float angle);
  /// Whether a book at `bookAngle` degrees on the ring around `center` strikes a target of
  /// `radius` at `targetCenter` (locks aside).
  static bool InSweptRing(engine::Vector2 center, float bookAngle, engine::Vector2 targetCenter,
                          float radius);

 protected:
  void HitTargets() override;
};

}  // namespace dispeller
