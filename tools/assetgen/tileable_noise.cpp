/*
 * Builds value noise from tables of hashed random numbers, one table per octave, filled once in
 * the constructor. At blends the four lattice values around a point in each octave and divides the
 * weighted sum by the total weight; Ridge folds that result around its middle.
 */
#include "assetgen/tileable_noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The slope is zero at both ends, so neighbouring cells join without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

TileableNoise::TileableNoise(uint32_t seed, int cells, int octaves, float gain) {
  int period = std::clamp(cells, 1, kMaxCells);
  float amplitude = 1.0f;
  // The period is clamped first, so at least one octave is built. With 300 cells the octaves are
  // 300 and 600; 1200 exceeds the limit and ends the loop.
  for (int i = 0; i < std::clamp(octaves, 1, 10) && period <= kMaxCells; ++i) {
    Octave octave{period, amplitude, std::vector<float>(static_cast<size_t>(period) * period)};
    const uint32_t salt = Mix(seed + static_cast<uint32_t>(i) * 0x9E3779B9u);
    for (int y = 0; y < period; ++y) {
      for (int x = 0; x < period; ++x) {
        const uint32_t h = Mix(static_cast<uint32_t>(x) * 0x8DA6B343u ^
                               Mix(static_cast<uint32_t>(y) * 0xD8163841u ^ salt));
        // The top 24 bits fit a float exactly, giving values from 0 to just under 1.
        octave.lattice[static_cast<size_t>(y) * period + x] =
            static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
      }
    }
    total_ += amplitude;
    octaves_.push_back(std::move(octave));
    amplitude *= gain;
    period *= 2;
  }
}

float TileableNoise::Sample(const Octave& octave, float u, float v) {
  const int p = octave.period;
  const float x = u * static_cast<float>(p), y = v * static_cast<float>(p);
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  // Wrapping the lattice indexes is what makes the texture tile.
  int x0 = static_cast<int>(fx) % p, y0 = static_cast<int>(fy) % p;
  // The remainder of a negative index is negative in C++: with period 4, -1 becomes 3, whose right
  // neighbour wraps to 0.
  if (x0 < 0) x0 += p;
  if (y0 < 0) y0 += p;
  const int x1 = x0 + 1 == p ? 0 : x0 + 1;
  const int y1 = y0 + 1 == p ? 0 : y0 + 1;
  const float* row0 = &octave.lattice[static_cast<size_t>(y0) * p];
  const float* row1 = &octave.lattice[static_cast<size_t>(y1) * p];
  const float top = row0[x0] + (row0[x1] - row0[x0]) * tx;
  const float bottom = row1[x0] + (row1[x1] - row1[x0]) * tx;
  return top + (bottom - top) * ty;
}

float TileableNoise::At(float u, float v) const {
  float sum = 0.0f;
  for (const Octave& octave : octaves_) sum += octave.amplitude * Sample(octave, u, v);
  return sum / total_;
}

float TileableNoise::Ridge(float u, float v) const {
  // A noise value of 0.5 gives 1, 0.25 gives 0.5, and 0 gives 0.
  return 1.0f - std::min(1.0f, std::fabs(At(u, v) - 0.5f) * 2.0f);
}

}  // namespace assetgen
