#include "battlefield/gether_monster_move_tactic.h"

#include "battlefield/monster.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"

namespace dispeller {

GetherMonsterMoveTactic::~GetherMonsterMoveTactic() { StopMove(); }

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
  // The entry may outlive this tactic by a pass (removals wait for the lane to end).
  std::weak_ptr<GetherMonsterMoveTactic> weak = weak_from_this();
  funcKey = {scheduler, scheduler->JoinPerFrame(
                            [weak] {
                              if (auto tactic = weak.lock()) tactic->Step();
                            },
                            ActiveType::Monster)};
}

void GetherMonsterMoveTactic::StopMove() { funcKey.Remove(); }

void GetherMonsterMoveTactic::Step() {
  Monster* monster = selff.get();
  if (!monster) {
    EasyLogger::LogError("Monster Move Wrong: selff is null!");
    return;
  }
  Unit* hero = target.get();
  if (!hero) {
    EasyLogger::LogError("Monster Move Wrong: target is null!");
    return;
  }
  const engine::Vector2 toHero =
      hero->gameObject()->rect.anchoredPosition - monster->gameObject()->rect.anchoredPosition;
  if (toHero.magnitude() > kStopDistance) monster->Move(toHero);
}

}  // namespace dispeller
