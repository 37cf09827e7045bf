#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "assetgen/color.h"

namespace assetgen {

/// A seamless ground texture: a base of colour stops picked by fractal noise, blotches of
/// other colours, then detail layers. Everything wraps at the texture's edges.
struct GroundSpec {
  /// Noise-shaped areas of another colour (dirt on grass, ice on snow, water in a swamp).
  struct Patch {
    Color color;
    std::optional<Color> rim;  ///< Edge band colour (a muddy shore around water).
    int cells = 4;             ///< Noise cells across the texture; fewer means larger areas.
    float coverage = 0.2f;     ///< Rough share of the texture covered, 0..1.
    float softness = 0.05f;    ///< Width of the blend at the edge, in noise units.
  };

  /// A layer of details drawn over the base.
  struct Detail {
    enum class Kind {
      Tufts,    ///< Clusters of grass blades or reeds.
      Stones,   ///< Shaded pebbles and rocks with a soft shadow.
      Specks,   ///< Tiny dots: sand grains, sparkles, embers.
      Flowers,  ///< Five-petal blossoms (or mushroom caps) with a centre colour.
      Leaves,   ///< Fallen leaves in random turns.
      Cracks,   ///< Thin ridged-noise lines, optionally glowing (lava).
      Tiles,    ///< Flagstones in running bond with mortar joints (dungeon floor).
      Ripples,  ///< Wind ripples across sand or snow.
    };
    Kind kind = Kind::Specks;
    int count = 100;              ///< Stamped kinds: how many.
    std::vector<Color> colors;    ///< Drawn at random per stamp (Tiles: stone shades).
    std::optional<Color> accent;  ///< Flower centres, crack glow, tile mortar.
    float minSize = 2.0f, maxSize = 6.0f;  ///< Pixels.
    int cells = 8;                ///< Cracks: noise cells; Tiles: tiles across; Ripples: bands.
    int octaves = 3;              ///< Cracks: noise octaves; more make the lines more jagged.
    float width = 0.04f;          ///< Cracks: line width (noise units); Tiles: joint pixels.
    float opacity = 1.0f;
  };

  int size = 1024;
  uint32_t seed = 1;
  std::vector<Color> palette;  ///< At least two stops, dark to light.
  int cells = 6;               ///< Base noise cells across the texture.
  int octaves = 5;
  float contrast = 2.4f;       ///< Stretch of the base noise around its middle.
  float grain = 0.03f;         ///< Per-pixel brightness jitter.
  std::vector<Patch> patches;
  std::vector<Detail> details;
};

}  // namespace assetgen
