#pragma once
#include <memory>
#include <string>

#include "frame/active.h"
#include "frame/active_handle.h"
#include "platform/engine/ref.h"

namespace dispeller {

class Monster;
class Unit;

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
/// Held by its `MonsterMove`. The scheduler entry is a record naming the tactic's slot, which
/// empties when the tactic goes (the entry may outlive it by a pass).
class GetherMonsterMoveTactic : public IMonsterMoveTactic {
 public:
  /// Map units: closer than this (or exactly at it) the monster stands still.
  static constexpr float kStopDistance = 20;

  ~GetherMonsterMoveTactic() override;

  /// The hero.
  engine::Ref<Unit> target;
  /// The monster.
  engine::Ref<Monster> selff;
  /// The chase's scheduler entry; empty while not moving.
  ActiveHandle funcKey;
  /// Stored only; steps use the monster's current speed, so slowing effects apply at once.
  float speed = 0;

  /// Stops a chase still running, stores the three values, steps once and joins lane `Monster`.
  void StartMove(engine::Ref<Unit> target, engine::Ref<Monster> selff, float speed) override;
  void StopMove() override;
  /// One step of the chase.
  void Step();
  /// As a new tactic: stopped, values cleared, and an entry still waiting for its removal
  /// no longer reaches this tactic.
  void Reset();
  /// For a holder on the monster's own object (`MonsterMove`): the monster then lives exactly
  /// as long as this tactic, so a step checks only its destroyed flag instead of `selff`.
  /// Null (the default) checks `selff`; `Reset` clears it.
  void SetSelfOnHolder(Monster* monster) { selfOnHolder_ = monster; }

 private:
  /// The chase entry's record: this tactic's slot among the running tactics.
  static void RunStep(uint64_t slot);
  /// A stretch of chase entries in one call.
  static void RunSteps(ActiveRecordRun& run);
  friend void ChaseStep(GetherMonsterMoveTactic& tactic);
  bool hasSlot_ = false;  // beside `speed`, in the room its alignment leaves
  Monster* selfOnHolder_ = nullptr;
  uint64_t slot_ = 0;
};

}  // namespace dispeller
