#include "battlefield/scene_object_layer_rank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/game_object.h"

namespace dispeller {

namespace {

// One sort key per object: its y (a position that is not a number sorts last, null entries after
// everything), then its place in the input so equal keys keep their order. Sorting these plain
// values, instead of comparing through the objects, keeps the per-frame sort of thousands of
// battlefield objects cheap.
struct RankKey {
  int nullness;  // 0 for an object, 1 for a null entry
  float y;
  uint32_t index;
  bool operator<(const RankKey& o) const {
    if (nullness != o.nullness) return nullness < o.nullness;
    if (y != o.y) return y < o.y;
    return index < o.index;
  }
};

}  // namespace

void SceneObjectLayerRank::OrderItems(std::vector<engine::GameObject*>& items) {
  static thread_local std::vector<RankKey> keys;
  static thread_local std::vector<engine::GameObject*> sorted;
  keys.clear();
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::GameObject* object = items[i];
    float y = object ? object->rect.anchoredPosition.y : 0.0f;
    if (std::isnan(y)) y = std::numeric_limits<float>::infinity();
    keys.push_back({object ? 0 : 1, y, static_cast<uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end());
  sorted.clear();
  sorted.reserve(items.size());
  for (const RankKey& key : keys) sorted.push_back(items[key.index]);
  items.swap(sorted);
}

}  // namespace dispeller
