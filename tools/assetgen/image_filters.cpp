/*
 * Resamples, recolours, blurs and decorates pictures. The colour filters work in place: they skip
 * transparent pixels, convert to straight colour, change it and premultiply again. The outline and
 * the shadow build a new picture of the same size from the alpha alone, then composite the
 * original on top. Nothing grows the canvas, so a ring or shadow that passes its edge is cut off,
 * and the picture needs enough margin beforehand.
 */
#include "assetgen/image_filters.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Maps the source corners forward to find the target area, then walks the target pixels and maps
// each one back through the inverse. Going backwards leaves no holes when the picture is enlarged.
void DrawTransformed(Image& dst, const Image& src, const Affine& srcToDst) {
  if (src.Empty() || dst.Empty()) return;
  const float minScale = srcToDst.MinScale();
  // A map that flattens the picture has no usable inverse, and 1 / minScale below would grow
  // without bound. The negated test rejects NaN too.
  if (!(minScale > 1e-4f)) return;
  // Target bounds of the source rectangle's corners.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  const float corners[4][2] = {{0.0f, 0.0f},
                               {static_cast<float>(src.Width()), 0.0f},
                               {0.0f, static_cast<float>(src.Height())},
                               {static_cast<float>(src.Width()), static_cast<float>(src.Height())}};
  for (const auto& corner : corners) {
    float x, y;
    srcToDst.Apply(corner[0], corner[1], x, y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // The extra pixel on each side leaves room for the soft edge of bilinear sampling. Clamping to
  // the target makes the loops empty when the picture lies wholly outside it.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int x1 = std::min(dst.Width(), static_cast<int>(std::ceil(maxX)) + 1);
  const int y1 = std::min(dst.Height(), static_cast<int>(std::ceil(maxY)) + 1);
  const Affine inverse = srcToDst.Inverse();
  // Samples per axis follow the strongest shrink: a scale of 0.3 gives 4, so 16 per pixel, and
  // enlarging gives 1. The cap of 6 limits the cost to 36.
  const int samples = std::clamp(static_cast<int>(std::ceil(1.0f / minScale)), 1, 6);
  const float weight = 1.0f / static_cast<float>(samples * samples);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Pixel sum;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Samples sit at the centres of equal sub-cells; with 2 per axis the offsets are 0.25
          // and 0.75.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples;
          float u, v;
          inverse.Apply(px, py, u, v);
          sum = sum + src.Sample(u, v);
        }
      }
      // Averaging premultiplied samples lets transparent ones lower the coverage without darkening
      // the colour.
      dst.BlendOver(x, y, sum * weight);
    }
  }
}

void ShiftHue(Image& image, float degrees) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      Pixel& p = image.At(x, y);
      if (p.a > 0.0f) p = Pixel::From(p.ToColor().HueShifted(degrees));
    }
  }
}

void Tint(Image& image, const Color& tint, float amount) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      Pixel& p = image.At(x, y);
      if (p.a <= 0.0f) continue;
      const Color c = p.ToColor();
      // The tint takes on the pixel's own alpha first, so the alpha passed in with the tint has no
      // effect.
      p = Pixel::From(c.Mix(tint.WithAlpha(c.a), amount));
    }
  }
}

void AdjustColor(Image& image, float brightness, float saturation) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      Pixel& p = image.At(x, y);
      if (p.a <= 0.0f) continue;
      Color c = p.ToColor();
      // The weights add up to 1, so a grey pixel stays as it is at any saturation. With grey 0.5
      // and saturation 1.5, a channel of 0.8 moves to 0.95; saturation 0 leaves only the grey.
      const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      c = {grey + (c.r - grey) * saturation, grey + (c.g - grey) * saturation,
           grey + (c.b - grey) * saturation, c.a};
      p = Pixel::From(c.Scaled(brightness));
    }
  }
}

Image WithOutline(const Image& image, const Color& color, float width) {
  Image out(image.Width(), image.Height());
  const int reach = static_cast<int>(std::ceil(width));
  const Pixel ink = Pixel::From(color.WithAlpha(1.0f));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Dilated alpha: the strongest neighbour within the disc, softened at the disc's rim.
      float alpha = 0.0f;
      // Alpha cannot exceed 1, so the search stops after the row that reaches it.
      for (int dy = -reach; dy <= reach && alpha < 1.0f; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // The rim falls from 1 to 0 over one pixel: at width 2, a neighbour at distance 1 counts
          // fully, one at 2 counts half and one at 2.83 not at all.
          const float rim = std::clamp(width + 0.5f - dist, 0.0f, 1.0f);
          if (rim <= 0.0f) continue;
          alpha = std::max(alpha, image.Get(x + dx, y + dy).a * rim);
        }
      }
      // The ring's colour also lies beneath the shape itself, so it shows through translucent
      // parts of the picture.
      out.At(x, y) = ink * (alpha * color.a);
    }
  }
  out.Composite(image);
  return out;
}

// Blurs rows, then columns. Neighbours outside the picture count as transparent but still take
// their share of the average, so edges fade: with radius 1, the end pixel of an opaque row drops
// to 2/3 in one row pass.
void BoxBlur(Image& image, int radius, int passes) {
  if (radius <= 0 || image.Empty()) return;
  const int w = image.Width();
  const int h = image.Height();
  std::vector<Pixel> line;
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      // Results collect in a separate line because later sums still need the unblurred neighbours.
      line.assign(static_cast<size_t>(w), Pixel{});
      for (int x = 0; x < w; ++x) {
        Pixel sum;
        for (int k = -radius; k <= radius; ++k) sum = sum + image.Get(x + k, y);
        line[static_cast<size_t>(x)] = sum * norm;
      }
      for (int x = 0; x < w; ++x) image.At(x, y) = line[static_cast<size_t>(x)];
    }
    for (int x = 0; x < w; ++x) {
      line.assign(static_cast<size_t>(h), Pixel{});
      for (int y = 0; y < h; ++y) {
        Pixel sum;
        for (int k = -radius; k <= radius; ++k) sum = sum + image.Get(x, y + k);
        line[static_cast<size_t>(y)] = sum * norm;
      }
      for (int y = 0; y < h; ++y) image.At(x, y) = line[static_cast<size_t>(y)];
    }
  }
}

Image WithDropShadow(const Image& image, const Color& color, float dx, float dy, int blur) {
  Image shadow(image.Width(), image.Height());
  const Pixel ink = Pixel::From(color.WithAlpha(1.0f));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // The offset is subtracted because the shadow at x shows the shape found at x - dx. Adding
      // 0.5 samples at the pixel's centre, so a zero offset copies the alpha exactly.
      const Pixel src = image.Sample(static_cast<float>(x) + 0.5f - dx,
                                     static_cast<float>(y) + 0.5f - dy);
      shadow.At(x, y) = ink * (src.a * color.a);
    }
  }
  // The blur has to come before compositing, or it would soften the picture as well.
  BoxBlur(shadow, blur, 3);
  shadow.Composite(image);
  return shadow;
}

}  // namespace assetgen
