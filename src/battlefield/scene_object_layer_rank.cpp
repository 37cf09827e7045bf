#include "battlefield/scene_object_layer_rank.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/game_object.h"

namespace dispeller {

namespace {

// The battlefield sorts thousands of objects every frame, so the order is found by a stable
// radix sort on the y values' bits (four byte-wide passes) rather than by comparisons.
struct Keyed {
  uint32_t key;
  engine::GameObject* object;
};

// An unsigned number that orders like the float: negative values have all bits flipped, others
// only the sign bit. Not-a-number sorts as +infinity (after every position).
uint32_t OrderKey(float y) {
  if (std::isnan(y)) y = std::numeric_limits<float>::infinity();
  if (y == 0) y = 0;  // −0 and +0 are the same height
  const uint32_t bits = std::bit_cast<uint32_t>(y);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

}  // namespace

void SceneObjectLayerRank::OrderItems(std::vector<engine::GameObject*>& items) {
  static thread_local std::vector<Keyed> keyed, scratch;
  keyed.clear();
  size_t nulls = 0;
  for (engine::GameObject* object : items) {
    if (object)
      keyed.push_back({OrderKey(object->rect.anchoredPosition.y), object});
    else
      ++nulls;
  }
  scratch.resize(keyed.size());
  for (int shift = 0; shift < 32; shift += 8) {
    std::array<size_t, 257> start{};
    for (const Keyed& k : keyed) ++start[((k.key >> shift) & 0xFF) + 1];
    if (start[1 + ((keyed.empty() ? 0 : keyed[0].key >> shift) & 0xFF)] == keyed.size()) continue;
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const Keyed& k : keyed) scratch[start[(k.key >> shift) & 0xFF]++] = k;
    keyed.swap(scratch);
  }
  // Null entries go last.
  size_t i = 0;
  for (const Keyed& k : keyed) items[i++] = k.object;
  for (; nulls > 0; --nulls) items[i++] = nullptr;
}

}  // namespace dispeller
