/*
 * Moves a unit's scene object by one frame's distance along a direction, at the speed in its
 * property record.
 */
#include "battlefield/unit.h"

#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Unit::~Unit() = default;

void Unit::Move(engine::Vector2 dirction) {
  engine::GameObject* object = gameObject();
  if (!object) return;
  object->rect.anchoredPosition +=
      dirction.normalized() * Props().MoveSpeed * TimeManager::deltaTime;
}

}  // namespace dispeller
