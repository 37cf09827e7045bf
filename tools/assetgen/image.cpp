/*
 * Stores a picture as premultiplied float pixels and gives the bounded, wrapped and interpolated
 * access that drawing needs. Bytes enter through FromRgba8 and leave through ToRgba8, and only
 * there do they change between straight and premultiplied alpha. At does not check its
 * coordinates, so the methods here test them first or loop within the size. Get returns a
 * transparent pixel outside the picture, and Sample and Cropped rely on that at the edges.
 */
#include "assetgen/image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Divides the alpha back out, so a stored r of 0.25 at alpha 0.5 becomes 0.5. Zero alpha returns
// early because the division would have no meaning.
Color Pixel::ToColor() const {
  if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {std::clamp(r / a, 0.0f, 1.0f), std::clamp(g / a, 0.0f, 1.0f),
          std::clamp(b / a, 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)};
}

Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Pixel Image::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return At(x, y);
}

Pixel Image::GetWrapped(int x, int y) const {
  if (Empty()) return {};
  // The remainder keeps the sign of x: at width 8, -1 stays -1 and the correction below makes it
  // 7.
  x %= width_;
  y %= height_;
  if (x < 0) x += width_;
  if (y < 0) y += height_;
  return At(x, y);
}

Pixel Image::Sample(float x, float y) const {
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  // The range runs one pixel past each edge so that border pixels fade out. It also keeps the
  // casts to int below within range.
  if (!(fx > -1.0f && fy > -1.0f && fx < static_cast<float>(width_) &&
        fy < static_cast<float>(height_))) {
    return {};  // also rejects NaN
  }
  // Rounding must go down, not towards zero: x = 0.25 gives fx = -0.25, x0 = -1 and tx = 0.75,
  // while truncation would give a negative weight.
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const Pixel top = Get(x0, y0) * (1.0f - tx) + Get(x0 + 1, y0) * tx;
  const Pixel bottom = Get(x0, y0 + 1) * (1.0f - tx) + Get(x0 + 1, y0 + 1) * tx;
  return top * (1.0f - ty) + bottom * ty;
}

void Image::BlendOver(int x, int y, const Pixel& top, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
  // Coverage scales all four channels, since the colour is already multiplied by alpha.
  const Pixel src = top * std::min(coverage, 1.0f);
  Pixel& dst = At(x, y);
  const float keep = 1.0f - src.a;
  dst = {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep};
}

void Image::Composite(const Image& top) {
  const int w = std::min(width_, top.width_);
  const int h = std::min(height_, top.height_);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) BlendOver(x, y, top.At(x, y));
  }
}

void Image::Fill(const Pixel& p) { std::fill(pixels_.begin(), pixels_.end(), p); }

PixelRect Image::AlphaBounds(float threshold) const {
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (At(x, y).a > threshold) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  // maxX is still -1 when no pixel passed the threshold. Otherwise both ends are inclusive, so
  // columns 3 to 7 give a width of 5.
  if (maxX < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The rectangle may reach past the picture; those parts come out transparent.
Image Image::Cropped(const PixelRect& rect) const {
  Image out(rect.w, rect.h);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) out.At(x, y) = Get(rect.x + x, rect.y + y);
  }
  return out;
}

std::vector<uint8_t> Image::ToRgba8() const {
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  auto toByte = [](float v) {
    // Rounds to the nearest step, so 0.5 becomes 128; plain truncation would darken values.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color c = pixels_[i].ToColor();
    bytes[i * 4 + 0] = toByte(c.r);
    bytes[i * 4 + 1] = toByte(c.g);
    bytes[i * 4 + 2] = toByte(c.b);
    bytes[i * 4 + 3] = toByte(c.a);
  }
  return bytes;
}

Image Image::FromRgba8(const uint8_t* data, int width, int height, int pitch) {
  Image out(width, height);
  for (int y = 0; y < out.height_; ++y) {
    // The row offset is computed in ptrdiff_t so that a large picture does not overflow int. Rows
    // may carry padding, hence pitch and not width * 4.
    const uint8_t* row = data + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < out.width_; ++x) {
      const uint8_t* p = row + x * 4;
      out.At(x, y) = Pixel::From({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  return out;
}

}  // namespace assetgen
