#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace assetgen {

/// A value over a voice's life: breakpoints of (seconds from the voice's start, value), held
/// flat before the first and after the last. Frequencies move on a log scale so that sweeps
/// sound even; other values move linearly.
struct Curve {
  std::vector<std::pair<float, float>> points;
  bool logScale = false;

  static Curve Constant(float value) { return {{{0.0f, value}}, false}; }
  bool Empty() const { return points.empty(); }

  float At(float t) const {
    if (points.empty()) return 0.0f;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      const auto& [t1, v1] = points[i];
      if (t <= t1) {
        const auto& [t0, v0] = points[i - 1];
        const float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        if (logScale && v0 > 0.0f && v1 > 0.0f) return v0 * std::pow(v1 / v0, k);
        return v0 + (v1 - v0) * k;
      }
    }
    return points.back().second;
  }
};

}  // namespace assetgen
