#pragma once
#include <string>
#include <vector>

#include "weapons/skill.h"

namespace dispeller {

/// The garlic aura: a ring that follows the hero and, every 0.5 game seconds, hits every target
/// whose centre lies within its radius + `Range` (knock-back 7). No hit lock: each pulse hits
/// every target in reach once. After a long frame it catches up by one pulse per tick. It has
/// no end of its own; its slot disposes of it.
///
/// Template "skill/1005": the visible ring is the object's first child (scaled by `RangeScale`).
class GarlicSkill : public Skill {
 public:
  /// Game seconds between pulses; knock-back of a pulse's hit, map units.
  static constexpr float kPulsePeriod = 0.5f;
  static constexpr float kKnockBack = 7;

  /// Key of the tick (lane `Skill`).
  ActiveHandle funcKey;
  std::vector<IAttackTarget*> attackTargets;
  /// Game time the last pulse was due (the first comes one period after `Send`).
  float pulseTime = 0;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  void Dispose(bool disposing) override;
  /// The aura stays with the hero; leaving the screen ends nothing.
  void OnInvesible() override {}

  /// Follow the hero; pulse when due.
  void Tick();
};

}  // namespace dispeller
