/*
 * Reads hex colour texts into float channels and derives blended, hue-turned and brightened
 * colours from them. The operations return a new Color and leave the original as it was.
 */
#include "assetgen/color.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  // The length test guarantees complete digit pairs for the loop. With six digits alpha keeps its
  // preset 1.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The pair "80" gives 8 * 16 + 0 = 128, or about 0.502.
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Color Color::Mix(const Color& other, float t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
          a + (other.a - a) * t};
}

Color Color::HueShifted(float degrees) const {
  const float maxC = std::max({r, g, b});
  const float minC = std::min({r, g, b});
  const float delta = maxC - minC;
  if (delta <= 0.0f) return *this;  // grey has no hue to turn
  float hue;
  if (maxC == r) {
    // Negative when blue exceeds green: (1, 0, 0.5) gives -30, which the wrap below turns into 330
    // for a shift of 0.
    hue = 60.0f * std::fmod((g - b) / delta, 6.0f);
  } else if (maxC == g) {
    hue = 60.0f * ((b - r) / delta + 2.0f);
  } else {
    hue = 60.0f * ((r - g) / delta + 4.0f);
  }
  hue = std::fmod(hue + degrees, 360.0f);
  if (hue < 0.0f) hue += 360.0f;
  // The middle channel above the minimum. Since delta and minC are reused, the largest and
  // smallest channel values survive the turn.
  const float x = delta * (1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
  float rr = 0.0f, gg = 0.0f, bb = 0.0f;
  switch (static_cast<int>(hue / 60.0f) % 6) {
    case 0: rr = delta; gg = x; break;
    case 1: rr = x; gg = delta; break;
    case 2: gg = delta; bb = x; break;
    case 3: gg = x; bb = delta; break;
    case 4: rr = x; bb = delta; break;
    default: rr = delta; bb = x; break;
  }
  return {rr + minC, gg + minC, bb + minC, a};
}

Color Color::Scaled(float factor) const {
  return {std::clamp(r * factor, 0.0f, 1.0f), std::clamp(g * factor, 0.0f, 1.0f),
          std::clamp(b * factor, 0.0f, 1.0f), a};
}

}  // namespace assetgen
