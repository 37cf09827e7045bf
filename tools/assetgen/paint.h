#pragma once
#include <algorithm>
#include <cmath>

#include "assetgen/color.h"

namespace assetgen {

/// How a shape is filled: one colour, or a gradient across the shape's own box.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color from;           ///< The solid colour, or the gradient's start.
  Color to;             ///< The gradient's end (box edge for radial gradients).
  float angle = 90.0f;  ///< Linear gradients: direction in degrees, 90 = top to bottom.

  static Paint Solid(Color c) {
    Paint p;
    p.from = c;
    p.to = c;
    return p;
  }

  /// The colour at (u, v), the position inside the shape's box with 0..1 on each axis.
  Color At(float u, float v) const {
    if (kind == Kind::Solid) return from;
    float t;
    if (kind == Kind::Linear) {
      const float r = angle * 3.14159265358979f / 180.0f;
      const float cx = std::cos(r), cy = std::sin(r);
      const float span = std::fabs(cx) + std::fabs(cy);
      t = 0.5f + ((u - 0.5f) * cx + (v - 0.5f) * cy) / span;
    } else {
      t = 2.0f * std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
    }
    return from.Mix(to, std::clamp(t, 0.0f, 1.0f));
  }
};

}  // namespace assetgen
