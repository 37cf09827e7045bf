#include "battlefield/scene_object_layer_rank.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"

namespace dispeller {

void SceneObjectLayerRank::OrderItems(std::vector<engine::GameObject*>& items) {
  // A position that is not a number sorts last, so the order stays a strict one.
  auto key = [](const engine::GameObject* object) {
    const float y = object->rect.anchoredPosition.y;
    return std::isnan(y) ? std::numeric_limits<float>::infinity() : y;
  };
  std::stable_sort(items.begin(), items.end(),
                   [&](const engine::GameObject* a, const engine::GameObject* b) {
                     if (!a || !b) return a && !b;
                     return key(a) < key(b);
                   });
}

}  // namespace dispeller
