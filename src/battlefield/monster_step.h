#pragma once
// The body of `Monster::Move(dirction, length)`, inline: the chase runs it for every walking
// monster on every pass, and expands it into its loop.
#include "battlefield/monster.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

inline bool Monster::MoveStep(engine::Vector2 dirction, float length, float deltaTime) {
  // The unit step as `Unit::Move` takes it (`Vector2::normalized`), from the given length.
  if (engine::GameObject* object = gameObject()) {
    const engine::Vector2 unitStep =
        length > 1e-5f ? engine::Vector2{dirction.x / length, dirction.y / length} : engine::Vector2{};
    object->rect.anchoredPosition += unitStep * Props().MoveSpeed * deltaTime;
  }
  if (engine::Image* picture = image.get()) {
    engine::RectTransform& rect = picture->gameObject()->rect;
    if (dirction.x < 0) {
      rect.localEulerAngles = {0, 0, 0};
      rect.anchoredPosition = ImagePos;
    } else {
      rect.localEulerAngles = {0, 180, 0};
      rect.anchoredPosition = {-ImagePos.x, ImagePos.y};
    }
  }
  if (moving) return false;
  StartWalking();
  return true;
}

inline void Monster::Move(engine::Vector2 dirction, float length) {
  MoveStep(dirction, length, TimeManager::deltaTime);
}

}  // namespace dispeller
