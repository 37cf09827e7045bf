#pragma once
#include <optional>

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Where an object of the map layer appears on the logical screen, in pixels (origin bottom
/// left), seen through the battlefield's "UICamera" camera (the canvas' camera when the
/// battlefield has none). Nothing when the object is gone or no camera exists.
std::optional<engine::Vector2> MapObjectToScreen(const engine::GameObject* object);

/// Whether a screen point lies beyond the logical screen by more than `side` pixels on any edge.
bool IsBeyondScreen(engine::Vector2 screenPoint, float side);

}  // namespace dispeller
