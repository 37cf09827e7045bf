#include "platform/backend/sdl/geometry_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Coordinates this close to a whole number count as on it, so rounding noise in a tiled quad
// does not produce slivers of a neighbouring tile.
constexpr float kEpsilon = 1e-4f;

// A corner with every attribute that is interpolated when a triangle is cut.
struct Corner {
  float x, y, u, v, r, g, b, a;
};

Corner Mix(const Corner& p, const Corner& q, float t) {
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
          p.v + (q.v - p.v) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
          p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

float Clamp01Finite(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

SDL_Color ToSdlColor(const Color& c) {
  using B = GeometryBuilder;
  return {B::ToByte(c.r), B::ToByte(c.g), B::ToByte(c.b), B::ToByte(c.a)};
}

SDL_Vertex ToSdl(const Corner& c, float u, float v) {
  return {{c.x, c.y}, ToSdlColor({c.r, c.g, c.b, c.a}), {Clamp01Finite(u), Clamp01Finite(v)}};
}

Corner FromDraw(const DrawVertex& v) {
  return {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Inside01(Vector2 uv) {
  return uv.x >= -kEpsilon && uv.x <= 1 + kEpsilon && uv.y >= -kEpsilon && uv.y <= 1 + kEpsilon;
}

// Whole texture units [first, last) that the range [lo, hi] touches; false when the range is
// not finite or too wide to cut.
bool UnitRange(float lo, float hi, double& first, double& last) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  first = std::floor(lo + kEpsilon);
  last = std::ceil(hi - kEpsilon);
  if (last <= first) last = first + 1;
  return last - first <= GeometryBuilder::kMaxTiles;
}

// A convex polygon of at most a triangle cut by four half-planes.
struct Polygon {
  std::array<Corner, 8> corners;
  int count = 0;
};

// Keeps the part of `in` where sign * (coordinate - limit) >= 0; axis 0 is u, 1 is v.
Polygon ClipHalf(const Polygon& in, int axis, float limit, float sign) {
  Polygon out;
  auto inside = [&](const Corner& c) { return sign * ((axis == 0 ? c.u : c.v) - limit); };
  for (int i = 0; i < in.count; ++i) {
    const Corner& p = in.corners[i];
    const Corner& q = in.corners[(i + 1) % in.count];
    float dp = inside(p), dq = inside(q);
    if (dp >= 0) out.corners[out.count++] = p;
    if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) out.corners[out.count++] = Mix(p, q, dp / (dp - dq));
  }
  return out;
}

// Cuts a triangle at whole texture units and appends each piece with its coordinates shifted
// into [0, 1]. False when it spans too many units to cut.
bool AppendTiledTriangle(const DrawVertex* in, std::vector<SDL_Vertex>& out) {
  Corner tri[3] = {FromDraw(in[0]), FromDraw(in[1]), FromDraw(in[2])};
  double u0, u1, v0, v1;
  if (!UnitRange(std::fmin(tri[0].u, std::fmin(tri[1].u, tri[2].u)),
                 std::fmax(tri[0].u, std::fmax(tri[1].u, tri[2].u)), u0, u1) ||
      !UnitRange(std::fmin(tri[0].v, std::fmin(tri[1].v, tri[2].v)),
                 std::fmax(tri[0].v, std::fmax(tri[1].v, tri[2].v)), v0, v1) ||
      (u1 - u0) * (v1 - v0) > GeometryBuilder::kMaxTiles)
    return false;

  Polygon whole;
  for (const Corner& c : tri) whole.corners[whole.count++] = c;
  for (double cu = u0; cu < u1; cu += 1) {
    auto fu = static_cast<float>(cu);
    Polygon column = ClipHalf(ClipHalf(whole, 0, fu, 1), 0, fu + 1, -1);
    if (column.count < 3) continue;
    for (double cv = v0; cv < v1; cv += 1) {
      auto fv = static_cast<float>(cv);
      Polygon cell = ClipHalf(ClipHalf(column, 1, fv, 1), 1, fv + 1, -1);
      for (int i = 1; i + 1 < cell.count; ++i) {
        for (int k : {0, i, i + 1}) {
          const Corner& c = cell.corners[k];
          out.push_back(ToSdl(c, c.u - fu, c.v - fv));
        }
      }
    }
  }
  return true;
}

void AppendTriangle(const DrawVertex* in, bool textured, std::vector<SDL_Vertex>& out) {
  if (!Finite(in[0].position) || !Finite(in[1].position) || !Finite(in[2].position)) return;
  if (textured && !(Inside01(in[0].uv) && Inside01(in[1].uv) && Inside01(in[2].uv)) &&
      AppendTiledTriangle(in, out))
    return;
  for (int k = 0; k < 3; ++k)
    out.push_back(ToSdl(FromDraw(in[k]), in[k].uv.x, in[k].uv.y));
}

// The four corners of a quad written by DrawList::AddQuad (triangles 0 1 2 and 0 2 3) when it
// is a parallelogram in one colour whose texture box is a rectangle; else false.
bool AsQuad(const DrawVertex* v, const DrawVertex* (&corners)[4]) {
  auto same = [](const DrawVertex& a, const DrawVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
  };
  if (!same(v[3], v[0]) || !same(v[4], v[2])) return false;
  corners[0] = &v[0];
  corners[1] = &v[1];
  corners[2] = &v[2];
  corners[3] = &v[5];
  const DrawVertex &c0 = *corners[0], &c1 = *corners[1], &c2 = *corners[2], &c3 = *corners[3];
  if (!(c1.color == c0.color && c2.color == c0.color && c3.color == c0.color)) return false;
  if (!(c1.uv.y == c0.uv.y && c2.uv.x == c1.uv.x && c3.uv.y == c2.uv.y && c3.uv.x == c0.uv.x))
    return false;
  if (c1.uv.x == c0.uv.x || c3.uv.y == c0.uv.y) return false;
  Vector2 opposite = c1.position + c3.position - c0.position;
  float size = std::fabs(c1.position.x - c0.position.x) + std::fabs(c1.position.y - c0.position.y) +
               std::fabs(c3.position.x - c0.position.x) + std::fabs(c3.position.y - c0.position.y);
  float tolerance = 1e-4f * std::max(1.0f, size);
  return std::fabs(opposite.x - c2.position.x) <= tolerance &&
         std::fabs(opposite.y - c2.position.y) <= tolerance;
}

// Cuts a quad into one quad per texture unit it covers, each in the same corner order. False
// when it spans too many units to cut.
bool AppendTiledQuad(const DrawVertex* const (&q)[4], std::vector<SDL_Vertex>& out) {
  const float uA = q[0]->uv.x, uB = q[1]->uv.x;  // along corner 0 → 1
  const float vA = q[0]->uv.y, vB = q[3]->uv.y;  // along corner 0 → 3
  double u0, u1, v0, v1;
  if (!UnitRange(std::fmin(uA, uB), std::fmax(uA, uB), u0, u1) ||
      !UnitRange(std::fmin(vA, vB), std::fmax(vA, vB), v0, v1) ||
      (u1 - u0) * (v1 - v0) > GeometryBuilder::kMaxTiles)
    return false;
  const Vector2 origin = q[0]->position;
  const Vector2 alongU = q[1]->position - origin, alongV = q[3]->position - origin;
  const SDL_Color color = ToSdlColor(q[0]->color);
  auto corner = [&](float u, float v, float cu, float cv) {
    Vector2 p = origin + alongU * ((u - uA) / (uB - uA)) + alongV * ((v - vA) / (vB - vA));
    return SDL_Vertex{{p.x, p.y}, color, {Clamp01Finite(u - cu), Clamp01Finite(v - cv)}};
  };
  const float uLo = std::fmin(uA, uB), uHi = std::fmax(uA, uB);
  const float vLo = std::fmin(vA, vB), vHi = std::fmax(vA, vB);
  for (double cuD = u0; cuD < u1; cuD += 1) {
    auto cu = static_cast<float>(cuD);
    // This unit's part of the u range, its ends in the order of the quad's corners.
    float lo = std::max(uLo, cu), hi = std::min(uHi, cu + 1);
    if (hi - lo <= kEpsilon * 0.5f) continue;
    float a = std::clamp(uA, lo, hi), b = std::clamp(uB, lo, hi);
    for (double cvD = v0; cvD < v1; cvD += 1) {
      auto cv = static_cast<float>(cvD);
      float vlo = std::max(vLo, cv), vhi = std::min(vHi, cv + 1);
      if (vhi - vlo <= kEpsilon * 0.5f) continue;
      float c = std::clamp(vA, vlo, vhi), d = std::clamp(vB, vlo, vhi);
      SDL_Vertex k0 = corner(a, c, cu, cv), k1 = corner(b, c, cu, cv);
      SDL_Vertex k2 = corner(b, d, cu, cv), k3 = corner(a, d, cu, cv);
      out.insert(out.end(), {k0, k1, k2, k0, k2, k3});
    }
  }
  return true;
}

}  // namespace

Uint8 GeometryBuilder::ToByte(float c) {
  if (!(c > 0)) return 0;  // also catches NaN
  if (c >= 1) return 255;
  return static_cast<Uint8>(c * 255.0f + 0.5f);
}

void GeometryBuilder::Build(const DrawBatch& batch, std::vector<SDL_Vertex>& out) {
  out.clear();
  out.reserve(batch.vertices.size());
  const bool textured = batch.texture != 0;
  const DrawVertex* v = batch.vertices.data();
  const size_t n = batch.vertices.size();
  size_t i = 0;
  while (i + 2 < n) {
    const DrawVertex* corners[4];
    if (textured && i + 5 < n && AsQuad(v + i, corners)) {
      bool inside = true, finite = true;
      for (const DrawVertex* c : corners) {
        inside = inside && Inside01(c->uv);
        finite = finite && Finite(c->position);
      }
      if (finite && !inside && AppendTiledQuad(corners, out)) {
        i += 6;
        continue;
      }
    }
    AppendTriangle(v + i, textured, out);
    i += 3;
  }
}

}  // namespace engine
