#pragma once
#include <cstdint>
#include <vector>

#include "assetgen/color.h"

namespace assetgen {

/// One pixel with premultiplied alpha, so blending and resampling need no special cases.
struct Pixel {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  static Pixel From(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
  Color ToColor() const;
  Pixel operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Pixel operator+(const Pixel& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

/// Integer pixel rectangle; empty when w or h is 0.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

/// An RGBA raster in floating point, the working surface of every picture the tool draws.
class Image {
 public:
  Image() = default;
  /// A transparent image; negative sizes count as 0.
  Image(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  /// Transparent outside the image.
  Pixel Get(int x, int y) const;
  /// Wraps the coordinates around, as a tiling texture repeats.
  Pixel GetWrapped(int x, int y) const;
  /// Bilinear sample with pixel centres at +0.5; transparent outside.
  Pixel Sample(float x, float y) const;

  /// Porter-Duff "over": `top` drawn onto the pixel at (x, y), `coverage` scaling it. Ignored
  /// outside the image.
  void BlendOver(int x, int y, const Pixel& top, float coverage = 1.0f);
  /// The whole of `top` (same size or smaller, placed at the origin) drawn over this image.
  void Composite(const Image& top);
  void Fill(const Pixel& p);

  /// Smallest rectangle holding every pixel whose alpha exceeds `threshold`.
  PixelRect AlphaBounds(float threshold = 1.0f / 255.0f) const;
  Image Cropped(const PixelRect& rect) const;

  /// Straight-alpha RGBA bytes, row by row, as PNG files store them.
  std::vector<uint8_t> ToRgba8() const;
  /// From straight-alpha RGBA bytes (`pitch` bytes per row).
  static Image FromRgba8(const uint8_t* data, int width, int height, int pitch);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace assetgen
