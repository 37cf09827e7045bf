#include "battlefield/unit.h"

#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Unit::Unit() : props_(std::make_unique<UnitProp>()) {}

Unit::Unit(std::unique_ptr<UnitProp> props)
    : props_(props ? std::move(props) : std::make_unique<UnitProp>()) {}

Unit::~Unit() = default;

void Unit::Move(engine::Vector2 dirction) {
  engine::GameObject* object = gameObject();
  if (!object) return;
  object->rect.anchoredPosition +=
      dirction.normalized() * Props().MoveSpeed * TimeManager::deltaTime;
}

}  // namespace dispeller
