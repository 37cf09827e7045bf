#include "battlefield/monster_move.h"

#include "battlefield/monster.h"
#include "battlefield/moving_monsters.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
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
// `heroPosition` is where `hero` stands.
[[gnu::always_inline]] inline bool ContactHit(Monster* monster, Unit* hero,
                                              const engine::Vector2& heroPosition, float now,
                                              float& lastHitTime, HeroRadius& heroRadius) {
  if (!monster || !hero || monster->isDeadly) return false;
  if (now - lastHitTime <= MonsterMove::kContactInterval) return false;
  const float distance =
      engine::Vector2::Distance(heroPosition, monster->gameObject()->rect.anchoredPosition);
  if (distance > heroRadius.Of(hero) + monster->Props().MaterialRadius) return false;
  lastHitTime = now;
  heroRadius = {};
  SendContactHit(monster);
  return true;
}

// One contact check on the packed record; returns whether it hit (which runs the hit's code).
[[gnu::always_inline]] inline bool ContactCheck(MovingMonster& record, CachedHero& cachedHero,
                                                float now, HeroRadius& heroRadius) {
  Monster* monster = record.monster;
  // The monster and this check's component are on one object and are destroyed together.
  if (!monster || monster->IsDestroyed()) return false;
  Unit* hero = cachedHero.Of(record.hero);
  if (!hero) return false;
  return ContactHit(monster, hero, cachedHero.Position(), now, record.lastAttackTime, heroRadius);
}
}  // namespace

void MonsterMove::RunContactCheck(uint64_t handle) {
  MovingMonsters& table = MovingMonsters::Instance();
  if (MovingMonster* record = table.Get(handle)) {
    CachedHero hero(table);
    HeroRadius heroRadius;
    ContactCheck(*record, hero, TimeManager::time, heroRadius);
  }
}

void MonsterMove::RunContactChecks(ActiveRecordRun& run) {
  MovingMonsters& table = MovingMonsters::Instance();
  MovingMonsters::View records = table.Records();
  CachedHero hero(table);
  HeroRadius heroRadius;
  float now = TimeManager::time;
  run.ForEachPacked([&](uint64_t handle) {
    MovingMonster* record = records.Get(handle);
    if (!record || !ContactCheck(*record, hero, now, heroRadius)) return false;
    records = table.Records();
    hero.Forget();
    now = TimeManager::time;
    return true;
  });
}

float MonsterMove::lastAttackTime() const { return moveTactic.Data().lastAttackTime; }

void MonsterMove::Init(Monster* monster_, Unit* hero) {
  if (monster_ && monster_->gameObject() != gameObject()) {
    EasyLogger::LogError("MonsterMove: the monster is not on this object");
    monster_ = nullptr;
  }
  moveTactic.Reset();
  moveTactic.Hold(monster_, hero ? hero->RefAs<Unit>() : engine::Ref<Unit>());
  hasTactic_ = true;
  moveTactic.Data().lastAttackTime = TimeManager::time;
}

void MonsterMove::StartMove() {
  StopMove();
  Monster* self = monster();
  if (hasTactic_) moveTactic.Restart(self ? self->Props().MoveSpeed : 0.0f);
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  AttackFunc = {scheduler, scheduler->JoinPerFrameTask(&RunContactCheck, &RunContactChecks,
                                                       moveTactic.DataHandle(), ActiveType::GetHurt)};
}

void MonsterMove::StopMove() {
  AttackFunc.Remove();
  moveTactic.StopMove();
}

bool MonsterMove::TryContactHit(Monster* monster, Unit* hero, float& lastHitTime) {
  if (!monster || !hero || monster->isDeadly) return false;
  HeroRadius heroRadius;
  return ContactHit(monster, hero, hero->gameObject()->rect.anchoredPosition, TimeManager::time,
                    lastHitTime, heroRadius);
}

void MonsterMove::OnDestroy() { StopMove(); }

}  // namespace dispeller
