#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/front_order.h"
#include "platform/engine/game_object.h"

namespace dispeller {

/// The depth rule of the battlefield: objects lower on the map are drawn over higher ones.
struct SceneObjectLayerRank {
  /// The key of `object` in that order: ascending anchored y, an unsigned number that orders
  /// like the float. Not-a-number sorts as +infinity (after every position); −0 and +0 are the
  /// same height.
  static uint32_t Key(const engine::GameObject& object) {
    float y = object.rect.anchoredPosition.y;
    if (std::isnan(y)) y = std::numeric_limits<float>::infinity();
    // Negative values get all bits flipped, others only the sign bit; adding +0 turns −0 into +0.
    const uint32_t bits = std::bit_cast<uint32_t>(y + 0.0f);
    const uint32_t negative = static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31);
    return bits ^ (negative | 0x80000000u);
  }
  /// Adds `object` to the sorted part of a batch: sorted by anchored y, ascending, with equal
  /// heights in batch order; each is then moved to the front of its siblings in turn, so the
  /// highest is drawn first.
  static void Put(engine::FrontOrder::Batch& batch, engine::GameObject* object) {
    batch.Sorted(object, Key(*object));
  }
};

}  // namespace dispeller
