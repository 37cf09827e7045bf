/*
 * Filters a stream of samples one at a time as low-pass, high-pass or band-pass. Set turns cutoff
 * and q into coefficients, and Process applies them to the current input and the last two inputs
 * and outputs. Set leaves that history alone, so the cutoff can move between samples without
 * restarting the filter. Before the first Set, samples pass through unchanged.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "assetgen/sound_spec.h"

namespace assetgen {

/// Second-order IIR filter after the well-known audio EQ cookbook formulas.
class BiquadFilter {
 public:
  /// Recomputes the coefficients; the cutoff is kept inside the audible, stable range.
  void Set(FilterSpec::Type type, float cutoff, float q, int sampleRate) {
    // At 44100 Hz the ceiling is 19845, so a cutoff of 22050 is lowered to that.
    const float nyquistSafe = 0.45f * static_cast<float>(sampleRate);
    const float f = std::clamp(cutoff, 20.0f, nyquistSafe);
    const float w = 2.0f * 3.14159265358979f * f / static_cast<float>(sampleRate);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    const float cw = std::cos(w);
    float b0, b1, b2;
    switch (type) {
      case FilterSpec::Type::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
      case FilterSpec::Type::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    // Dividing by a0 here spares Process a division per sample.
    const float a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
  }

  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen
