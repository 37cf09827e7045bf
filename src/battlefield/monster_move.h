#pragma once
#include <cstdint>

#include "battlefield/gether_monster_move_tactic.h"
#include "frame/active.h"
#include "frame/active_handle.h"
#include "platform/engine/component.h"

namespace dispeller {

class Monster;
class Unit;

/// The chase-and-contact component of a monster's object: the chase through `moveTactic` (lane
/// `Monster`) and the contact check (lane `GetHurt`), both only while the game clock runs.
/// Buildings carry one that is never started.
///
/// The monster, the hero and the contact time live in the tactic's packed record, which the
/// contact check's runner reads in sequence with the other monsters' records.
class MonsterMove : public engine::Component {
 public:
  /// Game seconds between two contact hits of one monster.
  static constexpr float kContactInterval = 1;

  /// The chase, held in place (one allocation less per monster); it runs only after `Init`.
  GetherMonsterMoveTactic moveTactic;
  /// The contact check's scheduler entry; empty while not moving.
  ActiveHandle AttackFunc;

  /// The monster this component moves (set by `Init`), or null.
  Monster* monster() const { return moveTactic.selff(); }
  /// The hero (the chase target and the unit contact hits go to), or null.
  Unit* charactor() const { return moveTactic.target(); }
  /// Game time of the last contact hit; starts at creation, so a new monster cannot hit within
  /// its first second.
  float lastAttackTime() const;

  /// Sets the monster (it must be on this component's object; another is refused with an error
  /// line), the hero (may be null: the chase then logs its error), a fresh chase and
  /// `lastAttackTime` = now.
  void Init(Monster* monster, Unit* hero);
  /// The tactic's chase with the monster's current speed, and the contact check (held by
  /// `AttackFunc`). Restarting keeps `lastAttackTime`.
  void StartMove();
  /// Removes the contact check and stops the tactic.
  void StopMove();

  /// The contact rule shared by walking and flying monsters: when more than
  /// `kContactInterval` of game time has passed since `lastHitTime` and the centre distance
  /// is at most the sum of both `MaterialRadius` values, sets `lastHitTime` = now and sends
  /// "GetHurt" with `args[0]` = the monster as `Monster*` (valid during the send). Returns
  /// whether it hit. Nothing happens for a missing or dead monster or a missing hero.
  static bool TryContactHit(Monster* monster, Unit* hero, float& lastHitTime);

  void OnDestroy() override;

 private:
  /// The contact entry's record: the handle of the tactic's packed record.
  static void RunContactCheck(uint64_t handle);
  /// A stretch of contact entries in one call.
  static void RunContactChecks(ActiveRecordRun& run);
  bool hasTactic_ = false;  // set by `Init`
};

}  // namespace dispeller
