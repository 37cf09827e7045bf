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

// The contact rule itself, expanded into the per-pass check as well as the public entry.
[[gnu::always_inline]] inline bool ContactHit(Monster* monster, Unit* hero, float& lastHitTime) {
  if (!monster || !hero || monster->isDeadly) return false;
  const float now = TimeManager::time;
  if (now - lastHitTime <= MonsterMove::kContactInterval) return false;
  const float distance = engine::Vector2::Distance(hero->gameObject()->rect.anchoredPosition,
                                                   monster->gameObject()->rect.anchoredPosition);
  if (distance > hero->Props().MaterialRadius + monster->Props().MaterialRadius) return false;
  lastHitTime = now;
  SendContactHit(monster);
  return true;
}

// Never freed: a record may outlive the statics of this file at exit.
TaskSlots<MonsterMove>* const kMovingMonsters = new TaskSlots<MonsterMove>;
TaskSlots<MonsterMove>& MovingMonsters() { return *kMovingMonsters; }
}  // namespace

MonsterMove::~MonsterMove() {
  if (hasSlot_) MovingMonsters().Remove(slot_);
}

void MonsterMove::RunContactCheck(uint64_t slot) {
  MonsterMove* move = MovingMonsters().Get(slot);
  if (!move || move->IsDestroyed()) return;
  Monster* self = move->selfOnObject_ ? move->selfOnObject_ : move->monster.get();
  ContactHit(self, move->charactor.get(), move->lastAttackTime);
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
  AttackFunc = {scheduler, scheduler->JoinPerFrameTask(&RunContactCheck, slot_, ActiveType::GetHurt)};
}

void MonsterMove::StopMove() {
  AttackFunc.Remove();
  moveTactic.StopMove();
}

bool MonsterMove::TryContactHit(Monster* monster, Unit* hero, float& lastHitTime) {
  return ContactHit(monster, hero, lastHitTime);
}

void MonsterMove::OnDestroy() { StopMove(); }

}  // namespace dispeller
