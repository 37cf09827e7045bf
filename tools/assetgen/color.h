#pragma once
#include <optional>
#include <string_view>

namespace assetgen {

/// A colour with straight (not premultiplied) alpha; every channel in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt when malformed.
  static std::optional<Color> Parse(std::string_view text);

  /// Linear blend towards `other`; t = 0 gives this colour, 1 gives `other`.
  Color Mix(const Color& other, float t) const;
  /// The same colour with its hue turned by `degrees` (HSV model, alpha kept).
  Color HueShifted(float degrees) const;
  /// RGB multiplied by `factor` and clamped (factor > 1 lightens, < 1 darkens).
  Color Scaled(float factor) const;
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace assetgen
