#include "battlefield/monster_move.h"

#include "battlefield/monster.h"
#include "frame/active_manager.h"
#include "frame/gaming_event_manager.h"
#include "frame/task_slots.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {
/// The hit itself, kept out of the check that runs for every monster on every pass.
[[gnu::noinline]] void SendContactHit(Monster* monster) {
  GamingEventManager::Instance().SendEvent("GetHurt", {monster});
}

/// The hero's contact radius as last read, for a stretch of checks: nothing but a hit runs
/// code that could change it, so it is read again only for another hero or after a hit.
struct HeroRadius {
  const Unit* hero = nullptr;
  float radius = 0;

  float Of(Unit* unit) {
    if (unit != hero) {
      hero = unit;
      radius = unit->Props().MaterialRadius;
    }
    return radius;
  }
};

// The contact rule itself, expanded into the per-pass checks as well as the public entry.
[[gnu::always_inline]] inline bool ContactHit(Monster* monster, Unit* hero, float& lastHitTime,
                                              HeroRadius& heroRadius) {
  if (!monster || !hero || monster->isDeadly) return false;
  const float now = TimeManager::time;
  if (now - lastHitTime <= MonsterMove::kContactInterval) return false;
  const float distance = engine::Vector2::Distance(hero->gameObject()->rect.anchoredPosition,
                                                   monster->gameObject()->rect.anchoredPosition);
  if (distance > heroRadius.Of(hero) + monster->Props().MaterialRadius) return false;
  lastHitTime = now;
  heroRadius = {};
  SendContactHit(monster);
  return true;
}

[[gnu::always_inline]] inline void ContactCheck(MonsterMove& move, HeroRadius& heroRadius) {
  if (move.IsDestroyed()) return;
  Monster* self = move.SelfOnObject() ? move.SelfOnObject() : move.monster.get();
  ContactHit(self, move.charactor.get(), move.lastAttackTime, heroRadius);
}

// Never freed: a record may outlive the statics of this file at exit.
TaskSlots<MonsterMove>* const kMovingMonsters = new TaskSlots<MonsterMove>;
TaskSlots<MonsterMove>& MovingMonsters() { return *kMovingMonsters; }
}  // namespace

MonsterMove::~MonsterMove() {
  if (hasSlot_) MovingMonsters().Remove(slot_);
}

void MonsterMove::RunContactCheck(uint64_t slot) {
  HeroRadius heroRadius;
  if (MonsterMove* move = MovingMonsters().Get(slot)) ContactCheck(*move, heroRadius);
}

void MonsterMove::RunContactChecks(ActiveRecordRun& run) {
  HeroRadius heroRadius;
  run.ForEach([&heroRadius](uint64_t slot) {
    if (MonsterMove* move = MovingMonsters().Get(slot)) ContactCheck(*move, heroRadius);
  });
}

void MonsterMove::Init(Monster* monster_, Unit* hero) {
  monster = monster_ ? monster_->RefAs<Monster>() : engine::Ref<Monster>();
  charactor = hero ? hero->RefAs<Unit>() : engine::Ref<Unit>();
  selfOnObject_ = monster_ && monster_->gameObject() == gameObject() ? monster_ : nullptr;
  moveTactic.Reset();
  hasTactic_ = true;
  lastAttackTime = TimeManager::time;
}

void MonsterMove::StartMove() {
  StopMove();
  Monster* self = monster.get();
  if (hasTactic_) {
    moveTactic.SetSelfOnHolder(selfOnObject_);
    moveTactic.StartMove(charactor, monster, self ? self->Props().MoveSpeed : 0.0f);
  }
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  if (!hasSlot_) {
    slot_ = MovingMonsters().Add(this);
    hasSlot_ = true;
  }
  AttackFunc = {scheduler, scheduler->JoinPerFrameTask(&RunContactCheck, &RunContactChecks, slot_, ActiveType::GetHurt)};
}

void MonsterMove::StopMove() {
  AttackFunc.Remove();
  moveTactic.StopMove();
}

bool MonsterMove::TryContactHit(Monster* monster, Unit* hero, float& lastHitTime) {
  HeroRadius heroRadius;
  return ContactHit(monster, hero, lastHitTime, heroRadius);
}

void MonsterMove::OnDestroy() { StopMove(); }

}  // namespace dispeller
