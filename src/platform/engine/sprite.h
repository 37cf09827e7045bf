#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/math.h"

namespace engine {

/// A texture the render device owns; 0 is "no texture" (flat colour).
using TextureId = uint32_t;

/// A picture: a texture (or a region of one) with its pixel size and optional nine-slice borders.
class Sprite {
 public:
  std::string name;
  TextureId texture = 0;
  int textureWidth = 0, textureHeight = 0;
  /// Region in texture pixels, origin top left.
  Rect region;
  /// Nine-slice borders in pixels: left, bottom, right, top.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  bool IsValid() const { return texture != 0; }
  Vector2 size() const { return {region.width, region.height}; }
  bool HasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

}  // namespace engine
