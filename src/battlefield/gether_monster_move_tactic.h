#pragma once
#include <cstdint>

#include "frame/active.h"
#include "frame/active_handle.h"
#include "platform/engine/ref.h"

namespace dispeller {

class Monster;
class Unit;
struct MovingMonster;

/// How a walking monster approaches its target.
class IMonsterMoveTactic {
 public:
  virtual ~IMonsterMoveTactic() = default;
  /// Starts moving `selff` towards `target`; `speed` is the speed asked for (map units/s).
  virtual void StartMove(engine::Ref<Unit> target, engine::Ref<Monster> selff, float speed) = 0;
  /// Stops the movement; nothing happens when it is not moving.
  virtual void StopMove() = 0;
};

/// Straight-line chase: one step at once, then one step on every scheduler pass in lane
/// `Monster` while the game clock runs. A step moves the monster (`Monster::Move`, at its current
/// `Props().MoveSpeed`) towards the target unless it is within `kStopDistance`. A missing monster
/// or target logs "Monster Move Wrong: selff is null!" / "Monster Move Wrong: target is null!"
/// and does nothing.
///
/// Held by a monster's `MonsterMove`, on the monster's own object, which names the monster
/// (`Hold`): the tactic moves only that monster, which lives exactly as long as the tactic. Its
/// target and monster are kept in a packed record (`MovingMonsters`) that the scheduler entry
/// names; the record is freed when the tactic goes (the entry may outlive it by a pass).
class GetherMonsterMoveTactic : public IMonsterMoveTactic {
 public:
  /// Map units: closer than this (or exactly at it) the monster stands still.
  static constexpr float kStopDistance = 20;

  GetherMonsterMoveTactic();
  ~GetherMonsterMoveTactic() override;
  GetherMonsterMoveTactic(const GetherMonsterMoveTactic&) = delete;
  GetherMonsterMoveTactic& operator=(const GetherMonsterMoveTactic&) = delete;

  /// The chase's scheduler entry; empty while not moving.
  ActiveHandle funcKey;
  /// Stored only; steps use the monster's current speed, so slowing effects apply at once.
  float speed = 0;

  /// The hero, or null when none was given or it is gone.
  Unit* target() const;
  /// The monster, or null when none was given or it is destroyed.
  Monster* selff() const;

  /// Stops a chase still running, stores the three values, steps once and joins lane `Monster`.
  /// `selff` must be the monster named by `Hold`; any other is refused and the chase runs
  /// without a monster.
  void StartMove(engine::Ref<Unit> target, engine::Ref<Monster> selff, float speed) override;
  /// The same with the target and monster stored before.
  void Restart(float speed);
  void StopMove() override;
  /// One step of the chase.
  void Step();
  /// As a new tactic: stopped, values cleared, and an entry still waiting for its removal
  /// no longer reaches this tactic.
  void Reset();
  /// Names the monster on the holder's object (null: none) and the hero, without starting.
  void Hold(Monster* monster, const engine::Ref<Unit>& hero);

  /// The packed record, shared with the holder's contact check, and the handle that names it
  /// in a scheduler entry.
  MovingMonster& Data() const;
  uint64_t DataHandle() const;

 private:
  /// The chase entry's record: the handle of the tactic's packed record.
  static void RunStep(uint64_t handle);
  /// A stretch of chase entries in one call.
  static void RunSteps(ActiveRecordRun& run);
  void Join();
  uint32_t record_;
};

}  // namespace dispeller
