#pragma once
#include <map>
#include <string>

#include "platform/engine/ref.h"
#include "weapons/projectile_skill.h"

namespace dispeller {

class Monster;

/// The shuttle ("skill/1012"): homes on a random monster within 700 map units of the hero (any
/// monster when none is that close) and, at each hit, chains on to the nearest monster it has not
/// targeted yet. It ends when `Duration` is over at a hit, when the next arrival would come after
/// `Duration`, when no untargeted monster is left, or off screen. A hit needs the shuttle within
/// the monster's radius × 0.5 of its position.
class ShuttleSkill : public ProjectileSkill {
 public:
  /// Preferred distance of the first target from the hero, map units.
  static constexpr float kSearchDistance = 700;
  static constexpr float kReachFactor = 0.5f;

  /// `objKey` → true once hit; every monster this shuttle has targeted is listed.
  std::map<std::string, bool> lastMonstersState;

  void Send(Unit* sponsor) override;

 protected:
  void Tick() override;

 private:
  void Follow(Monster* monster);
  void OnTargetLost();

  engine::Ref<Monster> target_;
  engine::Ref<SkillMovement> motion_;
  float startTime_ = 0;
};

}  // namespace dispeller
