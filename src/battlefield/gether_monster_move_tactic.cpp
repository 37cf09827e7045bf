#include "battlefield/gether_monster_move_tactic.h"

#include "battlefield/monster.h"
#include "battlefield/monster_step.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/task_slots.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {
// Never freed: a record may outlive the statics of this file at exit.
TaskSlots<GetherMonsterMoveTactic>* const kRunningTactics = new TaskSlots<GetherMonsterMoveTactic>;
TaskSlots<GetherMonsterMoveTactic>& RunningTactics() { return *kRunningTactics; }

}  // namespace

// One chase step, expanded into the per-pass entry as well as the public `Step`.
[[gnu::always_inline]] inline void ChaseStep(GetherMonsterMoveTactic& tactic) {
  Monster* monster = tactic.selfOnHolder_;
  if (!monster) {
    monster = tactic.selff.get();
  } else if (monster->IsDestroyed()) {
    monster = nullptr;
  }
  if (!monster) {
    EasyLogger::LogError("Monster Move Wrong: selff is null!");
    return;
  }
  Unit* hero = tactic.target.get();
  if (!hero) {
    EasyLogger::LogError("Monster Move Wrong: target is null!");
    return;
  }
  const engine::Vector2 toHero =
      hero->gameObject()->rect.anchoredPosition - monster->gameObject()->rect.anchoredPosition;
  const float distance = toHero.magnitude();
  if (distance > GetherMonsterMoveTactic::kStopDistance) monster->Move(toHero, distance);
}

GetherMonsterMoveTactic::~GetherMonsterMoveTactic() {
  StopMove();
  if (hasSlot_) RunningTactics().Remove(slot_);
}

void GetherMonsterMoveTactic::RunStep(uint64_t slot) {
  if (GetherMonsterMoveTactic* tactic = RunningTactics().Get(slot)) ChaseStep(*tactic);
}

void GetherMonsterMoveTactic::RunSteps(ActiveRecordRun& run) {
  run.ForEach([](uint64_t slot) {
    if (GetherMonsterMoveTactic* tactic = RunningTactics().Get(slot)) ChaseStep(*tactic);
  });
}

void GetherMonsterMoveTactic::StartMove(engine::Ref<Unit> target_, engine::Ref<Monster> selff_,
                                        float speed_) {
  StopMove();
  target = std::move(target_);
  selff = std::move(selff_);
  speed = speed_;
  Step();
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("Monster Move Wrong: ActiveManager is null!");
    return;
  }
  // The entry may outlive this tactic by a pass (removals wait for the lane to end): it finds
  // the tactic through its slot, which empties when the tactic goes.
  if (!hasSlot_) {
    slot_ = RunningTactics().Add(this);
    hasSlot_ = true;
  }
  funcKey = {scheduler, scheduler->JoinPerFrameTask(&RunStep, &RunSteps, slot_, ActiveType::Monster)};
}

void GetherMonsterMoveTactic::StopMove() { funcKey.Remove(); }

void GetherMonsterMoveTactic::Step() { ChaseStep(*this); }

void GetherMonsterMoveTactic::Reset() {
  StopMove();
  if (hasSlot_) RunningTactics().Remove(slot_);
  hasSlot_ = false;
  target = {};
  selff = {};
  speed = 0;
  selfOnHolder_ = nullptr;
}

}  // namespace dispeller
