#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

/// Value noise that repeats exactly: coordinates are texture positions in [0, 1) and the
/// lattice of every octave wraps at a whole number of cells, so a texture filled from it tiles
/// without seams.
class TileableNoise {
 public:
  /// Octaves finer than this many cells across are dropped: they would be finer than the
  /// pixels of any texture the tool makes, and their lattice tables would be large.
  static constexpr int kMaxCells = 1024;

  /// `cells`: lattice cells across the texture at the coarsest octave (1..kMaxCells); each
  /// further octave doubles them and weighs `gain` times the one before.
  TileableNoise(uint32_t seed, int cells, int octaves = 1, float gain = 0.5f);

  /// Fractal sum of the octaves at texture position (u, v), normalised to 0..1.
  float At(float u, float v) const;
  /// Ridged variant, 1 on the lines where the noise crosses its middle: cracks and veins.
  float Ridge(float u, float v) const;

 private:
  struct Octave {
    int period;
    float amplitude;
    std::vector<float> lattice;  ///< period × period random values in 0..1
  };
  static float Sample(const Octave& octave, float u, float v);

  std::vector<Octave> octaves_;
  float total_ = 0.0f;
};

}  // namespace assetgen
