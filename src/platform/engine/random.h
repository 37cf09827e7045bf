#pragma once
#include <cstdint>

namespace engine {

/// The one seeded random source all game code draws from; `--seed` sets its state so a
/// headless run is repeatable.
class Random {
 public:
  /// Uniform float in [0, 1], both ends included.
  static float Value();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static void InitState(uint32_t seed);
};

}  // namespace engine
