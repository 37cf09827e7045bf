#pragma once
#include <cmath>

namespace assetgen {

/// A 2D affine map in picture pixels (y grows downwards): x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

  static Affine Translate(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
  /// Positive degrees turn clockwise on screen, since y points down.
  static Affine Rotate(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0.0f, 0.0f};
  }
  /// `m` applied about the point (px, py) instead of the origin.
  static Affine About(float px, float py, const Affine& m) {
    return Translate(px, py) * m * Translate(-px, -py);
  }

  /// Composition: (*this * o)(p) = this(o(p)).
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
  void Apply(float x, float y, float& ox, float& oy) const {
    ox = a * x + c * y + e;
    oy = b * x + d * y + f;
  }
  float Determinant() const { return a * d - b * c; }
  /// The inverse map; a degenerate map yields the identity (callers reject zero scales first).
  Affine Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
  }
  /// The smaller of the two axis stretch factors: below 1 the map shrinks pictures.
  float MinScale() const {
    return std::fmin(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
  }
};

}  // namespace assetgen
