/*
 * Rasterises a shape by evaluating it at pixel centres and blending the resulting colour over the
 * image. PaintShape derives a pixel window from the transformed bounding box, maps each pixel in
 * it back through the inverse transform, and asks Evaluate for a premultiplied colour in the
 * shape's own coordinates. The distance helpers are negative inside, and Coverage turns their
 * result into anti-aliased opacity; glows and bursts compute a falloff directly instead. PaintGem
 * breaks a gem into polygons and sends them back through PaintShape, so the order of its calls is
 * the stacking order.
 */
#include "assetgen/shape_painter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float Coverage(float distance, float softness) {
  return std::clamp(0.5f - distance / softness, 0.0f, 1.0f);
}

// Measures to a box shrunk by the corner radius, then subtracts the radius to grow it back with
// round corners. For w 20, h 10, corner 3, the centre gives qx -7 and qy -2, so the result is -2 -
// 3 = -5, the depth below the nearer sides.
float RoundRectDistance(const Shape& s, float x, float y) {
  const float hw = s.w * 0.5f, hh = s.h * 0.5f;
  const float r = std::clamp(s.corner, 0.0f, std::min(hw, hh));
  const float qx = std::fabs(x - s.cx) - (hw - r);
  const float qy = std::fabs(y - s.cy) - (hh - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Close to the true distance near the edge, which is all anti-aliasing needs.
float EllipseDistance(float px, float py, float rx, float ry) {
  rx = std::max(rx, 1e-3f);
  ry = std::max(ry, 1e-3f);
  const float k0 = std::hypot(px / rx, py / ry);
  const float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
  // At the centre both k0 and k1 reach zero, so the depth is returned directly instead of
  // dividing.
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1.0f) / k1;
}

std::vector<std::pair<float, float>> StarVertices(const Shape& s) {
  std::vector<std::pair<float, float>> v;
  const int n = std::max(2, s.points);
  const float outerR = s.w * 0.5f;
  const float innerR = outerR * s.inner;
  for (int i = 0; i < 2 * n; ++i) {
    // The first point is straight up at rotation 0.
    const float angle = (s.rotation - 90.0f) * kPi / 180.0f + static_cast<float>(i) * kPi / n;
    const float r = (i % 2 == 0) ? outerR : innerR;
    // Height is applied after the rotation, so the tips travel on a fixed w by h ellipse and stay
    // within ShapeBox at any rotation.
    v.emplace_back(s.cx + r * std::cos(angle), s.cy + r * std::sin(angle) * (s.h / s.w));
  }
  return v;
}

struct Box {
  float x0, y0, x1, y1;
};

Box ShapeBox(const Shape& s) {
  if (s.kind == Shape::Kind::Polygon && !s.vertices.empty()) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& [x, y] : s.vertices) {
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    return b;
  }
  return {s.cx - s.w * 0.5f, s.cy - s.h * 0.5f, s.cx + s.w * 0.5f, s.cy + s.h * 0.5f};
}

// The shape's colour at a point in its own coordinates, premultiplied.
Pixel Evaluate(const Shape& s, const Box& box, const std::vector<std::pair<float, float>>& verts,
               float x, float y) {
  // The fill is looked up by position within the box, 0 to 1 on each axis; the floor keeps a flat
  // shape from dividing by zero.
  const float bw = std::max(box.x1 - box.x0, 1e-3f);
  const float bh = std::max(box.y1 - box.y0, 1e-3f);
  const Color fillColor = s.fill.At((x - box.x0) / bw, (y - box.y0) / bh);
  const float soft = std::max(s.softness, 0.5f);

  if (s.kind == Shape::Kind::Glow) {
    const float r = std::hypot((x - s.cx) / std::max(s.w * 0.5f, 1e-3f),
                               (y - s.cy) / std::max(s.h * 0.5f, 1e-3f));
    const float k = std::pow(std::max(0.0f, 1.0f - r), s.falloff);
    return Pixel::From(fillColor) * k;
  }
  if (s.kind == Shape::Kind::Burst) {
    const float dx = x - s.cx, dy = y - s.cy;
    const float r = std::hypot(dx / std::max(s.w * 0.5f, 1e-3f), dy / std::max(s.h * 0.5f, 1e-3f));
    if (r >= 1.0f) return {};
    const float angle = std::atan2(dy, dx) - s.rotation * kPi / 180.0f;
    // The cosine peaks `points` times per turn, once per ray. With rayWidth 0.25 the edge is 0.75,
    // so a wave of 0.875 gives a ray strength of 0.5.
    const float wave = 0.5f + 0.5f * std::cos(angle * static_cast<float>(s.points));
    const float edge = 1.0f - std::clamp(s.rayWidth, 0.01f, 1.0f);
    const float ray = std::clamp((wave - edge) / std::max(1.0f - edge, 1e-3f), 0.0f, 1.0f);
    const float core = r < s.inner ? 1.0f : 0.0f;
    const float k = std::max(ray, core) * std::pow(1.0f - r, 1.2f);
    return Pixel::From(fillColor) * k;
  }

  float d;
  switch (s.kind) {
    case Shape::Kind::Rect: d = RoundRectDistance(s, x, y); break;
    case Shape::Kind::Ellipse: d = EllipseDistance(x - s.cx, y - s.cy, s.w * 0.5f, s.h * 0.5f); break;
    case Shape::Kind::Ring: {
      // The centre line is inset by half the stroke so the ring's outer rim still fits w by h: for
      // w 20 and lineWidth 4, the radius is 8 and the stroke covers 6 to 10.
      const float half = s.lineWidth * 0.5f;
      d = std::fabs(EllipseDistance(x - s.cx, y - s.cy, s.w * 0.5f - half, s.h * 0.5f - half)) -
          half;
      break;
    }
    default: d = PolygonDistance(verts, x, y); break;
  }
  const float outer = Coverage(d, soft);
  if (!s.border || s.border->width <= 0.0f) return Pixel::From(fillColor) * outer;
  // The border lies inside the shape's edge. With width 3 and softness 1, a depth of 1 gives outer
  // 1 and inside 0, pure border, while a depth of 5 gives inside 1, pure fill. The two weights add
  // up to `outer`, so no gap shows between them.
  const float inside = Coverage(d + s.border->width, soft);
  return Pixel::From(s.border->color) * (outer - inside) + Pixel::From(fillColor) * inside;
}

// Only the fill's `from` colour is used; the facets are lighter and darker versions of it. The
// outlined body must be painted first because the facets cover its middle. The recursion ends at
// once, since the parts are Polygons.
void PaintGem(Image& image, const Shape& s, const Affine& transform) {
  const Color base = s.fill.from;
  const float top = s.cy - s.h * 0.5f, bottom = s.cy + s.h * 0.5f;
  const float left = s.cx - s.w * 0.5f, right = s.cx + s.w * 0.5f;
  const float waist = top + s.h * 0.38f;
  const std::pair<float, float> t{s.cx, top}, r{right, waist}, b{s.cx, bottom}, l{left, waist};
  const std::pair<float, float> c{s.cx, waist + s.h * 0.04f};
  auto polygon = [&](std::vector<std::pair<float, float>> v, const Color& color,
                     std::optional<Shape::Border> border = std::nullopt) {
    Shape p;
    p.kind = Shape::Kind::Polygon;
    p.vertices = std::move(v);
    p.fill = Paint::Solid(color);
    p.border = border;
    p.softness = s.softness;
    p.opacity = s.opacity;
    PaintShape(image, p, transform);
  };
  const float outline = std::max(1.5f, s.w * 0.05f);
  polygon({t, r, b, l}, base, Shape::Border{outline, base.Scaled(0.35f).WithAlpha(base.a)});
  const float in = outline * 0.9f;  // keep the facets inside the outline
  // Moves a corner `in` units towards the shared inner point c. The length floor avoids dividing
  // by zero when the two coincide.
  auto pull = [&](std::pair<float, float> p) {
    const float dx = c.first - p.first, dy = c.second - p.second;
    const float len = std::max(std::hypot(dx, dy), 1e-3f);
    return std::pair<float, float>{p.first + dx / len * in, p.second + dy / len * in};
  };
  const Color white{1.0f, 1.0f, 1.0f, base.a};
  polygon({pull(t), c, pull(l)}, base.Mix(white, 0.55f));
  polygon({pull(t), pull(r), c}, base.Mix(white, 0.25f));
  polygon({pull(l), c, pull(b)}, base.Scaled(0.85f));
  polygon({c, pull(r), pull(b)}, base.Scaled(0.6f));
  // A small glint on the brightest facet.
  const float gx = s.cx - s.w * 0.16f, gy = top + s.h * 0.26f;
  polygon({{gx, gy - s.h * 0.09f}, {gx + s.w * 0.05f, gy}, {gx, gy + s.h * 0.09f},
           {gx - s.w * 0.05f, gy}},
          {1.0f, 1.0f, 1.0f, 0.85f * base.a});
}

}  // namespace

// Finds the nearest edge by squared distance, taking one root at the end, and flips the sign for
// each edge that a horizontal line from the point crosses. Winding direction therefore does not
// matter. Fewer than three vertices give a huge distance, which Coverage turns into nothing drawn.
float PolygonDistance(const std::vector<std::pair<float, float>>& v, float x, float y) {
  if (v.size() < 3) return 1e9f;
  float best = (x - v[0].first) * (x - v[0].first) + (y - v[0].second) * (y - v[0].second);
  float sign = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
    const float wx = x - v[i].first, wy = y - v[i].second;
    const float len2 = ex * ex + ey * ey;
    // Clamping t keeps the nearest point on the segment; a repeated vertex has no length and
    // counts as a single point.
    const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - ex * t, by = wy - ey * t;
    best = std::min(best, bx * bx + by * by);
    // Including one end of the y range and excluding the other stops a vertex shared by two edges
    // from being counted twice.
    const bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(best);
}

void PaintShape(Image& image, const Shape& shape, const Affine& transform) {
  if (shape.kind == Shape::Kind::Gem) {
    PaintGem(image, shape, transform);
    return;
  }
  const Box box = ShapeBox(shape);
  const std::vector<std::pair<float, float>> verts =
      shape.kind == Shape::Kind::Star ? StarVertices(shape) : shape.vertices;
  const float pad = shape.softness + (shape.border ? shape.border->width : 0.0f) + 2.0f;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  // All four corners are transformed because a rotation or shear can make any of them the extreme
  // one.
  for (const auto& [bx, by] : {std::pair{box.x0 - pad, box.y0 - pad},
                               std::pair{box.x1 + pad, box.y0 - pad},
                               std::pair{box.x0 - pad, box.y1 + pad},
                               std::pair{box.x1 + pad, box.y1 + pad}}) {
    float tx, ty;
    transform.Apply(bx, by, tx, ty);
    minX = std::min(minX, tx);
    minY = std::min(minY, ty);
    maxX = std::max(maxX, tx);
    maxY = std::max(maxY, ty);
  }
  // The window is half-open, so a shape wholly off the image clamps to equal bounds and the loops
  // do not run.
  const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, image.Width());
  const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, image.Height());
  const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)), 0, image.Width());
  const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)), 0, image.Height());
  const Affine inverse = transform.Inverse();
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float lx, ly;
      inverse.Apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, lx, ly);
      const Pixel p = Evaluate(shape, box, verts, lx, ly);
      if (p.a > 0.0f) image.BlendOver(x, y, p, shape.opacity);
    }
  }
}

}  // namespace assetgen
