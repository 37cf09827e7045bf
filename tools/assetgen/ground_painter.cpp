/*
 * Paints a square ground texture in layers: a noise base that sets every pixel, then the patches,
 * then the details, each list in order so that later entries lie on top. Noise layers wrap because
 * they sample tileable noise over 0..1, tiles and ripples because a whole number of them fits the
 * width, and stamps because they are repeated across the borders. Each random source is seeded
 * from spec.seed, mostly with an offset per layer and index, so the same spec repeats the same
 * picture, while reordering entries changes it.
 */
#include "assetgen/ground_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "assetgen/affine.h"
#include "assetgen/random.h"
#include "assetgen/shape_painter.h"
#include "assetgen/tileable_noise.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// An S-curve from 0 at e0 to 1 at e1; Smooth(0, 1, 0.25) is 0.0625 * 2.5 = 0.156. The lower limit
// on the width avoids a division by zero when both edges are equal and makes a hard step instead.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / std::max(e1 - e0, 1e-6f), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Spreads the colours evenly over 0..1. With three colours, t = 0.75 gives scaled = 1.5, so
// halfway between the second and the third. The palette must not be empty, and one colour needs
// the early return because size() - 2 would wrap around.
Color PaletteAt(const std::vector<Color>& palette, float t) {
  if (palette.size() == 1) return palette[0];
  const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(palette.size() - 1);
  // At t = 1 the plain index would be the last colour and i + 1 would run past the end; capped,
  // the blend reaches 1 and still gives the last colour.
  const size_t i = std::min(static_cast<size_t>(scaled), palette.size() - 2);
  return palette[i].Mix(palette[i + 1], scaled - static_cast<float>(i));
}

void Blend(Image& image, int x, int y, const Color& c, float amount) {
  image.BlendOver(x, y, Pixel::From(c), std::clamp(amount, 0.0f, 1.0f));
}

// The value below which the share `q` of the samples lies.
float Quantile(std::vector<float> samples, float q) {
  // Needs at least one sample. With 4096 samples and q = 0.8 the index is 3276; q = 1 would point
  // one past the end, hence the minimum below.
  std::sort(samples.begin(), samples.end());
  const size_t at = static_cast<size_t>(std::clamp(q, 0.0f, 1.0f) * static_cast<float>(samples.size()));
  return samples[std::min(samples.size() - 1, at)];
}

// Draws a stamp at (x, y) and again one texture width/height away wherever it overlaps an
// edge, so stamps crossing the border continue on the opposite side. `draw` must draw the same
// thing on every call: draw all random choices before stamping.
void StampWrapped(Image& image, float x, float y, float reach,
                  const std::function<void(const Affine&)>& draw) {
  // One size serves both axes, so the image must be square. On a 1024 px texture a stamp at x =
  // 1020 with reach 10 is also drawn at x = -4. The reach must cover all that is drawn, or the
  // copy is skipped and the stamp is cut at the seam.
  const float size = static_cast<float>(image.Width());
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      const float px = x + ox * size, py = y + oy * size;
      if (px + reach < 0.0f || px - reach > size || py + reach < 0.0f || py - reach > size) continue;
      draw(Affine::Translate(px, py));
    }
  }
}

Shape MakeEllipse(float w, float h, const Paint& paint, float softness = 1.0f) {
  Shape s;
  s.kind = Shape::Kind::Ellipse;
  s.w = w;
  s.h = h;
  s.fill = paint;
  s.softness = softness;
  return s;
}

Paint Shaded(const Color& c, float light, float dark, float angle) {
  return {Paint::Kind::Linear, c.Scaled(light), c.Scaled(dark), angle};
}

// The list must not be empty. Takes one number from the generator, so each call moves the sequence
// on.
const Color& Pick(const std::vector<Color>& colors, Random& random) {
  return colors[static_cast<size_t>(random.Below(static_cast<int>(colors.size())))];
}

void PaintBase(Image& image, const GroundSpec& spec) {
  const int size = spec.size;
  const TileableNoise base(spec.seed, spec.cells, spec.octaves);
  // Half as many cells as the base noise, so light and dark areas are broader than the colour
  // areas.
  const TileableNoise light(spec.seed + 101, std::max(1, spec.cells / 2), 3);
  // Drawn once per pixel in row order, so the loop order is part of the result. Neighbouring
  // pixels are independent, so the grain needs no wrapping.
  Random grain(spec.seed * 7919u + 13u);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      // Fractal value noise bunches around 0.5; stretch it so the whole palette shows.
      const float t = std::clamp((base.At(u, v) - 0.5f) * spec.contrast + 0.5f, 0.0f, 1.0f);
      // A light value of 0.5 gives 0.92 + 0.08 = 1.0, the unchanged palette colour; the grain is
      // centred on zero so that it does not shift the brightness.
      const float shade = 0.92f + 0.16f * light.At(u, v) + (grain.Uniform() - 0.5f) * spec.grain;
      image.At(x, y) = Pixel::From(PaletteAt(spec.palette, t).Scaled(shade));
    }
  }
}

// Fills the part of the texture where warped noise exceeds a threshold, chosen from samples of
// that noise so that about the share `coverage` lies above it.
void PaintPatch(Image& image, const GroundSpec& spec, const GroundSpec::Patch& patch, int index) {
  const int size = spec.size;
  const TileableNoise noise(spec.seed + 1000u + static_cast<uint32_t>(index) * 37u, patch.cells, 4);
  const TileableNoise texture(spec.seed + 2000u + static_cast<uint32_t>(index), patch.cells * 8, 3);
  // The outline is read through a warped position: plain value noise shows its square lattice
  // in hard-edged shapes. The warp is itself tileable, so the edges still meet.
  const TileableNoise warpX(spec.seed + 2500u + static_cast<uint32_t>(index), patch.cells * 2, 3);
  const TileableNoise warpY(spec.seed + 2600u + static_cast<uint32_t>(index), patch.cells * 2, 3);
  // A warp value of 1 moves the position by 0.5 * 0.6 / cells, which is 0.3 of a noise cell
  // whatever the cell count.
  const float reach = 0.6f / static_cast<float>(patch.cells);
  auto warped = [&](float u, float v) {
    return noise.At(u + (warpX.At(u, v) - 0.5f) * reach, v + (warpY.At(u, v) - 0.5f) * reach);
  };
  std::vector<float> samples;
  // 4096 samples stand in for the whole texture. They must go through the same warped lookup as
  // the pixels, or the threshold would not match the coverage.
  constexpr int kGrid = 64;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) samples.push_back(warped((x + 0.5f) / kGrid, (y + 0.5f) / kGrid));
  }
  const float threshold = Quantile(samples, 1.0f - patch.coverage);
  const float soft = std::max(patch.softness, 1e-3f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      const float n = warped(u, v);
      // Both the rim and the fill are still zero here, as the rim starts only at 2.5 * soft below
      // the threshold.
      if (n < threshold - 3.0f * soft) continue;
      if (patch.rim) {
        // With threshold 0.6 and soft 0.05 the rim rises from 0.475 to 0.575 and the fill from 0.6
        // to 0.65, so the rim shows as a band outside the fill, which is blended over it.
        const float rim = Smooth(threshold - 2.5f * soft, threshold - 0.5f * soft, n);
        Blend(image, x, y, *patch.rim, rim * patch.rim->a);
      }
      const float inside = Smooth(threshold, threshold + soft, n);
      const Color c = patch.color.Scaled(0.9f + 0.2f * texture.At(u, v));
      Blend(image, x, y, c, inside * patch.color.a);
    }
  }
}

// The width is a share of the ridge height, not pixels: at 0.04 the line starts at 0.96 and is
// full at 0.986, while the accent starts at 0.84. The accent goes first so that it surrounds the
// line as a halo.
void PaintCracks(Image& image, const GroundSpec& spec, const GroundSpec::Detail& d, int index) {
  const int size = spec.size;
  const TileableNoise noise(spec.seed + 3000u + static_cast<uint32_t>(index), d.cells, d.octaves, 0.5f);
  const Color line = d.colors.front();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float ridge = noise.Ridge((x + 0.5f) / size, (y + 0.5f) / size);
      if (d.accent) {
        Blend(image, x, y, *d.accent, Smooth(1.0f - d.width * 4.0f, 1.0f, ridge) * 0.55f * d.opacity);
      }
      Blend(image, x, y, line, Smooth(1.0f - d.width, 1.0f - d.width * 0.35f, ridge) * d.opacity);
    }
  }
}

void PaintTiles(Image& image, const GroundSpec& spec, const GroundSpec::Detail& d) {
  const int size = spec.size;
  // ParseGround accepts only tile counts that divide the size, so nothing is lost here.
  const int tile = size / d.cells;
  const float joint = d.width;
  const TileableNoise wear(spec.seed + 4000u, d.cells * 4, 3);
  for (int y = 0; y < size; ++y) {
    const int row = y / tile;
    const int offset = (row % 2) * (tile / 2);  // running bond; an even row count wraps
    for (int x = 0; x < size; ++x) {
      // With size 1024 and 8 tiles, odd rows shift by 64: x = 960..1023 and x = 0..63 both fall in
      // column 0, so one stone spans the border.
      const int shifted = (x + offset) % size;
      const int col = shifted / tile;
      const float fx = static_cast<float>(shifted % tile) + 0.5f;
      const float fy = static_cast<float>(y % tile) + 0.5f;
      // Seeded afresh for each pixel from the row and column, so all pixels of a stone get the
      // same colour and brightness without a table. Seeding from x or y would turn the stone into
      // noise.
      Random cell(static_cast<uint64_t>(row) * 7349u + static_cast<uint64_t>(col) * 31u + spec.seed);
      const Color stone = Pick(d.colors, cell).Scaled(0.88f + 0.24f * cell.Uniform());
      const float edge = std::min({fx, fy, tile - fx, tile - fy});
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      Color c = stone.Scaled(0.85f + 0.3f * wear.At(u, v));
      // A bevel: lit from the top left, shaded at the bottom right.
      if (edge < joint + 4.0f) {
        const bool lit = std::min(fx, fy) <= std::min(tile - fx, tile - fy);
        c = c.Scaled(lit ? 1.15f : 0.78f);
      }
      Blend(image, x, y, c, d.opacity);
      // The accent is the joint colour: with a joint of 3 it is full up to 2 px from the tile's
      // edge and gone at 4 px. Without an accent only the bevel separates the tiles.
      if (d.accent) Blend(image, x, y, *d.accent, 1.0f - Smooth(joint - 1.0f, joint + 1.0f, edge));
    }
  }
}

void PaintRipples(Image& image, const GroundSpec& spec, const GroundSpec::Detail& d, int index) {
  const int size = spec.size;
  const TileableNoise warp(spec.seed + 5000u + static_cast<uint32_t>(index), 3, 3);
  // With 8 cells the slant is 2.4, rounded to 2: the phase then gains 8 whole turns down the
  // texture and 2 across it, so the sine meets itself at the borders.
  const float slant = std::round(static_cast<float>(d.cells) * 0.3f);  // whole turns keep the wrap
  const Color shadow = d.colors.front();
  const Color crest = d.colors.size() > 1 ? d.colors[1] : shadow.Scaled(1.3f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      const float phase = d.cells * v + slant * u + 2.0f * warp.At(u, v);
      const float s = std::sin(2.0f * kPi * phase);
      // The positive half of the wave darkens and the negative half lightens; the higher power
      // makes the crests narrower than the shadows.
      Blend(image, x, y, shadow, std::pow(std::max(0.0f, s), 3.0f) * d.opacity);
      Blend(image, x, y, crest, std::pow(std::max(0.0f, -s), 6.0f) * d.opacity * 0.6f);
    }
  }
}

// Scatters d.count stamps from one generator. The draws before the switch are made for each stamp,
// even where a kind does not use `turn`, so adding, removing or reordering a draw changes the
// stamps that follow.
void PaintStamps(Image& image, const GroundSpec& spec, const GroundSpec::Detail& d, int index) {
  Random random(spec.seed * 104729u + static_cast<uint64_t>(index) * 7u + 1u);
  const float size = static_cast<float>(spec.size);
  for (int i = 0; i < d.count; ++i) {
    const float x = random.Range(0.0f, size), y = random.Range(0.0f, size);
    const float r = random.Range(d.minSize, d.maxSize);
    const Color color = Pick(d.colors, random);
    const float turn = random.Range(0.0f, 360.0f);
    const float alpha = d.opacity * random.Range(0.75f, 1.0f);
    switch (d.kind) {
      case GroundSpec::Detail::Kind::Stones: {
        const float w = r * 2.0f * random.Range(0.85f, 1.2f);
        const float h = r * 2.0f * random.Range(0.55f, 0.85f);
        const float tilt = random.Range(-25.0f, 25.0f);
        StampWrapped(image, x, y, r * 2.5f, [&](const Affine& at) {
          Shape shadow = MakeEllipse(w * 1.05f, h * 1.05f, Paint::Solid({0, 0, 0, 0.35f}), r * 0.5f);
          shadow.opacity = alpha;
          // The shadow goes under the stone, and its offset is not turned with the stone, so all
          // shadows fall the same way.
          PaintShape(image, shadow, at * Affine::Translate(r * 0.15f, r * 0.3f));
          Shape stone = MakeEllipse(w, h, Shaded(color, 1.25f, 0.65f, 60.0f), 1.2f);
          stone.border = Shape::Border{1.0f, color.Scaled(0.45f).WithAlpha(0.6f)};
          stone.opacity = alpha;
          PaintShape(image, stone, at * Affine::Rotate(tilt));
        });
        break;
      }
      case GroundSpec::Detail::Kind::Specks: {
        const float faint = alpha * random.Range(0.5f, 1.0f);
        StampWrapped(image, x, y, r + 2.0f, [&](const Affine& at) {
          Shape speck = MakeEllipse(r, r, Paint::Solid(color), 1.0f);
          speck.opacity = faint;
          PaintShape(image, speck, at);
        });
        break;
      }
      case GroundSpec::Detail::Kind::Tufts: {
        const int blades = 4 + random.Below(4);
        StampWrapped(image, x, y, r * 2.0f, [&](const Affine& at) {
          // Created inside the callback with a seed fixed for this stamp, so that each wrapped
          // copy grows the same blades. Drawing from `random` here would make the halves at a
          // border differ.
          Random blade(static_cast<uint64_t>(i) * 977u + spec.seed);
          for (int b = 0; b < blades; ++b) {
            const float bx = blade.Range(-r * 0.4f, r * 0.4f);
            const float height = r * blade.Range(0.7f, 1.3f);
            const float lean = blade.Range(-0.5f, 0.5f) * height + bx * 0.6f;
            const float half = blade.Range(1.0f, 1.8f);
            Shape s;
            s.kind = Shape::Kind::Polygon;
            // A thin triangle standing on y = 0 with its tip at -height, which is upwards in the
            // image.
            s.vertices = {{bx - half, 0.0f}, {bx + half, 0.0f}, {bx + lean, -height}};
            s.fill = {Paint::Kind::Linear, color.Scaled(0.7f), color.Scaled(1.25f), 270.0f};
            s.opacity = alpha;
            PaintShape(image, s, at);
          }
        });
        break;
      }
      case GroundSpec::Detail::Kind::Flowers: {
        const Color centre = d.accent.value_or(Color{1.0f, 0.85f, 0.2f, 1.0f});
        StampWrapped(image, x, y, r * 2.0f, [&](const Affine& at) {
          for (int p = 0; p < 5; ++p) {
            Shape petal = MakeEllipse(r * 0.9f, r * 0.55f, Shaded(color, 1.1f, 0.85f, 0.0f));
            petal.opacity = alpha;
            // Each petal is first moved out by half of r, then turned about the centre; five steps
            // of 72 degrees close the circle.
            PaintShape(image, petal,
                       at * Affine::Rotate(turn + p * 72.0f) * Affine::Translate(r * 0.5f, 0.0f));
          }
          Shape middle = MakeEllipse(r * 0.55f, r * 0.55f, Paint::Solid(centre));
          PaintShape(image, middle, at);
        });
        break;
      }
      case GroundSpec::Detail::Kind::Leaves: {
        StampWrapped(image, x, y, r * 1.5f, [&](const Affine& at) {
          Shape leaf = MakeEllipse(r * 2.0f, r * 0.85f, Shaded(color, 1.15f, 0.75f, 90.0f));
          leaf.border = Shape::Border{0.8f, color.Scaled(0.55f).WithAlpha(0.7f)};
          leaf.opacity = alpha;
          PaintShape(image, leaf, at * Affine::Rotate(turn));
          Shape rib;
          rib.kind = Shape::Kind::Rect;
          rib.w = r * 1.6f;
          rib.h = 0.8f;
          rib.fill = Paint::Solid(color.Scaled(0.6f).WithAlpha(0.6f));
          PaintShape(image, rib, at * Affine::Rotate(turn));
        });
        break;
      }
      // Cracks, tiles and ripples are sent to their own painters by PaintGround.
      default: break;
    }
  }
}

}  // namespace

Image PaintGround(const GroundSpec& spec) {
  Image image(spec.size, spec.size);
  PaintBase(image, spec);
  for (size_t i = 0; i < spec.patches.size(); ++i) {
    PaintPatch(image, spec, spec.patches[i], static_cast<int>(i));
  }
  for (size_t i = 0; i < spec.details.size(); ++i) {
    const GroundSpec::Detail& d = spec.details[i];
    switch (d.kind) {
      case GroundSpec::Detail::Kind::Cracks: PaintCracks(image, spec, d, static_cast<int>(i)); break;
      case GroundSpec::Detail::Kind::Tiles: PaintTiles(image, spec, d); break;
      case GroundSpec::Detail::Kind::Ripples: PaintRipples(image, spec, d, static_cast<int>(i)); break;
      default: PaintStamps(image, spec, d, static_cast<int>(i)); break;
    }
  }
  return image;
}

}  // namespace assetgen
