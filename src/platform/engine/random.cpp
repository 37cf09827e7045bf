/*
 * Draws every number from one process-wide Mersenne Twister, so a result depends on the seed and
 * on how many draws came before it.
 */
#include "platform/engine/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(0u);
  return engine;
}
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 gives an exact float grid that includes both ends.
  uint32_t bits = Engine()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns before any draw, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both bounds: Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
