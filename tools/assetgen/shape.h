#pragma once
#include <optional>
#include <vector>

#include "assetgen/paint.h"

namespace assetgen {

/// One procedurally drawn shape. Every kind is placed by its box: centre (cx, cy) and size
/// (w, h) in picture pixels; polygons carry their own points instead.
struct Shape {
  enum class Kind {
    Rect,     ///< Rounded rectangle: `corner` radius; the UI buttons, panels and bars.
    Ellipse,  ///< Disc or ellipse filling the box (circles are square boxes).
    Ring,     ///< Outline of the box's ellipse, `lineWidth` thick.
    Glow,     ///< Radial fade of `fill` from the centre to the box's edge, shaped by `falloff`.
    Star,     ///< `points`-pointed star; outer radius w/2, inner radius w/2 · `inner`.
    Burst,    ///< `points` soft rays from the centre fading to the box's edge.
    Polygon,  ///< Closed polygon through `vertices`.
    Gem,      ///< A faceted crystal in the fill colour, shaded and outlined.
  };

  struct Border {
    float width = 0.0f;
    Color color;
  };

  Kind kind = Kind::Rect;
  float cx = 0.0f, cy = 0.0f, w = 0.0f, h = 0.0f;
  float corner = 0.0f;     ///< Rect: corner radius.
  float lineWidth = 4.0f;  ///< Ring: stroke width.
  float inner = 0.45f;     ///< Star: inner radius ratio; Burst: solid core ratio.
  int points = 5;          ///< Star points or burst rays.
  float rayWidth = 0.35f;  ///< Burst: share of each ray period that is lit (0..1).
  float rotation = 0.0f;   ///< Star and burst: turn in degrees, clockwise.
  float falloff = 2.0f;    ///< Glow: exponent of the fade; higher is tighter.
  float softness = 1.0f;   ///< Width of the anti-aliased edge in pixels (>= 1 is crisp).
  float opacity = 1.0f;
  Paint fill = Paint::Solid({1.0f, 1.0f, 1.0f, 1.0f});
  std::optional<Border> border;
  std::vector<std::pair<float, float>> vertices;  ///< Polygon points in picture pixels.
};

}  // namespace assetgen
