#pragma once
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "weapons/skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class SkillMovement;

/// The death book: `GetBulletCount()` books circle the hero at radius 220, `Speed` degrees per
/// second, for `Duration` seconds. A book touches a target whose centre is within its radius +
/// 33 of the book; a touched target is hit once per tick (knock-back 5) and locked for 1 s. The
/// books grow from half size over the first 0.15 s and shrink back over the last 0.15 s. The
/// reach does not depend on `Range`.
///
/// Template "skill/1004": `image` is the book, an inactive child copied once per book.
class DeathBookSkill : public Skill {
 public:
  /// Orbit radius and book reach (added to the target's radius), map units.
  static constexpr float kRevolutionRadius = 220;
  static constexpr float kBookReach = 33;
  /// Game seconds of the growing and shrinking at both ends of the life.
  static constexpr float kScaleTime = 0.15f;
  static constexpr float kLockTime = 1;
  static constexpr float kKnockBack = 5;

  /// The book template (an inactive object of the template), copied once per book.
  engine::Ref<engine::GameObject> image;
  ActiveHandle funcKey;
  HitLock lastAttackTargets;
  std::vector<IAttackTarget*> attackTargets;
  /// The books of this set, children of the fired skill, in creation order.
  std::vector<engine::Ref<engine::GameObject>> books;
  /// Game time of `Send`.
  float startTime = 0;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  void Dispose(bool disposing) override;
  /// The books stay with the hero; leaving the screen ends nothing.
  void OnInvesible() override {}

  /// Follow, scale the books, hit, and end after `Duration`.
  void Tick();
  /// Start angle of book `index` of `count`, degrees: (360 / count, integer division) × index.
  static float StartAngle(int32_t index, int32_t count);
  /// Book scale `elapsed` seconds into a life of `duration` seconds.
  static float BookScale(float elapsed, float duration);
  /// A book's map position: its position inside the fired skill plus the skill's position.
  engine::Vector2 BookPosition(const engine::GameObject* book) const;

 protected:
  /// The hit test of one tick over the scanned `attackTargets`.
  virtual void HitTargets();
};

}  // namespace dispeller
