/*
 * Walks monsters straight toward the hero, step by step, until they are within `kStopDistance`.
 * Each tactic owns a record in the shared `MovingMonsters` table, from which the chase reads
 * monster and hero. `StartMove` fills the record, and `Restart` takes one step at once and joins
 * the lane, whose entries then run through `RunStep` or `RunSteps`.
 */
#include "battlefield/gether_monster_move_tactic.h"

#include "battlefield/monster.h"
#include "battlefield/monster_step.h"
#include "battlefield/moving_monsters.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {

// Kept out of line so that the rare error path adds just a call wherever `ChaseStep` is expanded.
[[gnu::noinline]] void LogNoMonster() { EasyLogger::LogError("Monster Move Wrong: selff is null!"); }
[[gnu::noinline]] void LogNoTarget() { EasyLogger::LogError("Monster Move Wrong: target is null!"); }

// One chase step on the packed record, expanded into the per-pass runner as well as `Step`.
// Returns whether it ran code beyond the packed data (an error line, the walking animation's
// start), after which the runner looks the hero and the clock up again.
[[gnu::always_inline]] inline bool ChaseStep(MovingMonster& record, CachedHero& hero,
                                             float deltaTime) {
  Monster* monster = record.monster;
  if (!monster || monster->IsDestroyed()) {
    LogNoMonster();
    return true;
  }
  Unit* target = hero.Of(record.hero);
  if (!target) {
    LogNoTarget();
    return true;
  }
  const engine::Vector2 toHero = hero.Position() - monster->gameObject()->rect.anchoredPosition;
  const float distance = toHero.magnitude();
  // At `kStopDistance` or closer the step is skipped, but the entry stays in the lane, so the
  // chase resumes once the hero moves away.
  if (distance > GetherMonsterMoveTactic::kStopDistance)
    return monster->MoveStep(toHero, distance, deltaTime);
  return false;
}

}  // namespace

GetherMonsterMoveTactic::GetherMonsterMoveTactic() : record_(MovingMonsters::Instance().Add()) {}

GetherMonsterMoveTactic::~GetherMonsterMoveTactic() {
  StopMove();
  MovingMonsters::Instance().Remove(record_);
}

MovingMonster& GetherMonsterMoveTactic::Data() const {
  return MovingMonsters::Instance().At(record_);
}

uint64_t GetherMonsterMoveTactic::DataHandle() const {
  return MovingMonsters::Instance().Handle(record_);
}

Unit* GetherMonsterMoveTactic::target() const {
  return MovingMonsters::Instance().Hero(Data().hero);
}

Monster* GetherMonsterMoveTactic::selff() const {
  Monster* monster = Data().monster;
  return monster && !monster->IsDestroyed() ? monster : nullptr;
}

void GetherMonsterMoveTactic::RunStep(uint64_t handle) {
  MovingMonsters& table = MovingMonsters::Instance();
  if (MovingMonster* record = table.Get(handle)) {
    CachedHero hero(table);
    ChaseStep(*record, hero, TimeManager::deltaTime);
  }
}

void GetherMonsterMoveTactic::RunSteps(ActiveRecordRun& run) {
  MovingMonsters& table = MovingMonsters::Instance();
  MovingMonsters::View records = table.Records();
  CachedHero hero(table);
  float deltaTime = TimeManager::deltaTime;
  run.ForEachPacked([&](uint64_t handle) {
    MovingMonster* record = records.Get(handle);
    // A handle whose record is gone is passed over silently; false means the cached view, hero and
    // clock still hold.
    if (!record || !ChaseStep(*record, hero, deltaTime)) return false;
    // The step's extra code may have changed the table, so the view is fetched again along with
    // the hero and the clock.
    records = table.Records();
    hero.Forget();
    deltaTime = TimeManager::deltaTime;
    return true;
  });
}

void GetherMonsterMoveTactic::StartMove(engine::Ref<Unit> target_, engine::Ref<Monster> selff_,
                                        float speed_) {
  // Stopping comes first, so a refused start also ends the earlier chase.
  StopMove();
  MovingMonster& record = Data();
  Monster* monster = selff_.get();
  // The record must already hold this monster, so `Hold` has to run before `StartMove`. A null
  // monster passes and is reported by the first step.
  if (monster && monster != record.monster) {
    EasyLogger::LogError("Monster Move Wrong: selff is not the holder's monster!");
    return;
  }
  MovingMonsters::Instance().SetHero(record, target_);
  record.monster = monster;
  Restart(speed_);
}

void GetherMonsterMoveTactic::Restart(float speed_) {
  // Removing the old entry first keeps one tactic from having two entries, which would step its
  // monster twice per pass.
  StopMove();
  speed = speed_;
  Step();
  Join();
}

void GetherMonsterMoveTactic::Join() {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("Monster Move Wrong: ActiveManager is null!");
    return;
  }
  // The entry may outlive this tactic by a pass (removals wait for the lane to end): it finds
  // the record through its handle, which no longer reaches it once the tactic goes.
  funcKey = {scheduler, scheduler->JoinPerFrameTask(&RunStep, &RunSteps, DataHandle(),
                                                    ActiveType::Monster)};
}

void GetherMonsterMoveTactic::StopMove() { funcKey.Remove(); }

void GetherMonsterMoveTactic::Step() {
  CachedHero hero(MovingMonsters::Instance());
  ChaseStep(Data(), hero, TimeManager::deltaTime);
}

void GetherMonsterMoveTactic::Reset() {
  StopMove();
  MovingMonsters& table = MovingMonsters::Instance();
  // Swapping the record, instead of clearing it, makes the old handle useless, so an entry still
  // waiting for removal cannot move the next monster. `Hold` must fill the new record before the
  // next `StartMove`.
  table.Remove(record_);
  record_ = table.Add();
  speed = 0;
}

void GetherMonsterMoveTactic::Hold(Monster* monster, const engine::Ref<Unit>& hero) {
  MovingMonster& record = Data();
  record.monster = monster;
  MovingMonsters::Instance().SetHero(record, hero);
}

}  // namespace dispeller
