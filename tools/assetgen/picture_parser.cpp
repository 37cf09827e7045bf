/*
 * Turns a picture entry of the manifest into a PictureSpec. ParsePicture reads the size first,
 * because it bounds the layers' default boxes, then the layers, then the frames. ParseLayer picks
 * the shape or emoji branch, and both use ParseBox for placement, except for polygons. Bad input
 * ends in a ManifestError or a reader failure that names the field, so values are checked where
 * they are read.
 */
#include <cstdlib>
#include <map>
#include <tuple>

#include "assetgen/entry_parsers.h"
#include "assetgen/manifest_error.h"

namespace assetgen {
namespace {

constexpr int kMaxPictureSide = 4096;

// Names a list element for error messages: "layers" and 2 give "layers[2]".
std::string Indexed(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

// Splits the text at spaces, skipping repeated ones, and reads each token as hexadecimal: "2764
// FE0F" gives the two points 0x2764 and 0xFE0F.
std::vector<char32_t> ParseCodePoints(FieldReader& fields, const std::string& key) {
  const std::string text = fields.RequireString(key);
  std::vector<char32_t> points;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string token = text.substr(at, end - at);
    char* stop = nullptr;
    const unsigned long value = std::strtoul(token.c_str(), &stop, 16);
    // Six digits are enough for the highest code point, 10FFFF, and the limit rules out overflow
    // in strtoul. A stop before the token's end means a character that is not hexadecimal; D800 to
    // DFFF are surrogates, not characters.
    if (token.size() > 6 || *stop != '\0' || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      fields.Fail(key, "expected hexadecimal code points separated by spaces (\"1F9D9\", "
                       "\"2764 FE0F\"), got \"" + token + "\"");
    }
    points.push_back(static_cast<char32_t>(value));
    at = end;
  }
  if (points.empty()) fields.Fail(key, "expected at least one code point");
  return points;
}

Paint ParsePaint(FieldReader& fields, const std::string& key, const Paint& fallback) {
  if (!fields.Has(key)) {
    fields.Known(key);
    return fallback;
  }
  const nlohmann::json& value = fields.Require(key);
  // A plain string is shorthand for a solid colour; gradients need the object form with both ends
  // given.
  if (value.is_string()) return Paint::Solid(FieldReader::ParseColorText(value, fields.Name(key)));
  if (!value.is_object()) fields.Fail(key, "expected a colour or a gradient {\"from\", \"to\"}");
  FieldReader g(value, fields.Name(key));
  Paint paint;
  paint.from = g.RequireColor("from");
  paint.to = g.RequireColor("to");
  paint.kind = g.Bool("radial", false) ? Paint::Kind::Radial : Paint::Kind::Linear;
  // Read for radial gradients too, although Paint::At uses the angle for linear ones alone.
  paint.angle = g.Number("angle", 90.0f, -360.0f, 360.0f);
  g.Finish();
  return paint;
}

// The layer's box: "rect" [x, y, w, h], or "center" with "size" or "radius"; the whole picture
// by default.
void ParseBox(FieldReader& fields, int width, int height, float& cx, float& cy, float& w, float& h) {
  // The defaults go in first and the keys below overwrite them, later ones winning. A 200x100
  // picture starts with centre (100, 50) and size 200x100.
  cx = width * 0.5f;
  cy = height * 0.5f;
  w = static_cast<float>(width);
  h = static_cast<float>(height);
  if (fields.Has("rect")) {
    const nlohmann::json& r = fields.Require("rect");
    if (!r.is_array() || r.size() != 4) fields.Fail("rect", "expected [x, y, width, height]");
    for (const auto& v : r) {
      if (!v.is_number()) fields.Fail("rect", "expected [x, y, width, height]");
    }
    w = r[2].get<float>();
    h = r[3].get<float>();
    // Converts the top-left corner to a centre: [10, 20, 40, 60] gives centre (30, 50) and size
    // 40x60.
    cx = r[0].get<float>() + w * 0.5f;
    cy = r[1].get<float>() + h * 0.5f;
  } else {
    fields.Known("rect");
  }
  // Applied after "rect", so a rect with a "center" keeps its size but moves.
  if (auto c = fields.Pair("center")) std::tie(cx, cy) = *c;
  if (auto s = fields.Pair("size", true)) std::tie(w, h) = *s;
  if (fields.Has("radius")) {
    const float r = fields.RequireNumber("radius", 0.0f, kMaxPictureSide);
    // Overrides any "size" and makes the box square: a radius of 16 gives 32x32.
    w = h = 2.0f * r;
  } else {
    fields.Known("radius");
  }
  // Catches a zero radius and negative rect sizes; the negated test also rejects NaN, which a
  // plain "<= 0" would let through.
  if (!(w > 0.0f && h > 0.0f)) fields.Fail("size", "the box must have a positive width and height");
}

Shape ParseShape(FieldReader& fields, const std::string& kind, int width, int height) {
  Shape s;
  // "circle" is an alias of "ellipse": it comes out round when its box is square, as "radius"
  // makes it.
  static const std::map<std::string, Shape::Kind> kinds = {
      {"rect", Shape::Kind::Rect},   {"ellipse", Shape::Kind::Ellipse}, {"circle", Shape::Kind::Ellipse},
      {"ring", Shape::Kind::Ring},   {"glow", Shape::Kind::Glow},       {"star", Shape::Kind::Star},
      {"burst", Shape::Kind::Burst}, {"polygon", Shape::Kind::Polygon}, {"gem", Shape::Kind::Gem}};
  auto it = kinds.find(kind);
  if (it == kinds.end()) {
    fields.Fail("shape", "unknown shape \"" + kind +
                             "\" (expected rect, circle, ellipse, ring, glow, star, burst, polygon, "
                             "gem or emoji)");
  }
  s.kind = it->second;
  // Polygons never reach ParseBox, so their box stays at zero and the vertices alone place them.
  if (s.kind == Shape::Kind::Polygon) {
    const auto points = fields.Array("points");
    if (points.size() < 3) fields.Fail("points", "a polygon needs at least three [x, y] points");
    for (size_t i = 0; i < points.size(); ++i) {
      const nlohmann::json& p = *points[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        // Thrown directly instead of through Fail so that the message can name the single point,
        // such as "points[2]" for the third.
        throw ManifestError(Indexed(fields.Name("points"), i) + ": expected [x, y]");
      }
      s.vertices.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
  } else {
    ParseBox(fields, width, height, s.cx, s.cy, s.w, s.h);
  }
  // Passing the shape's own fill as the fallback keeps its default, opaque white.
  s.fill = ParsePaint(fields, "fill", s.fill);
  s.softness = fields.Number("softness", 1.0f, 0.0f, 512.0f);
  s.opacity = fields.Number("opacity", 1.0f, 0.0f, 1.0f);
  s.corner = fields.Number("corner", 0.0f, 0.0f, kMaxPictureSide);
  s.lineWidth = fields.Number("width", 4.0f, 0.1f, kMaxPictureSide);
  s.falloff = fields.Number("falloff", 2.0f, 0.05f, 20.0f);
  // The same field means the solid core for bursts and the inner radius for stars, hence the
  // different defaults.
  s.inner = fields.Number("inner", s.kind == Shape::Kind::Burst ? 0.15f : 0.45f, 0.0f, 1.0f);
  // A polygon's "points" is its vertex list, read above; stars count their points in the same key.
  if (s.kind == Shape::Kind::Burst) {
    // The ray count is stored in the field that holds a star's point count.
    s.points = fields.Integer("rays", 5, 2, 64);
  } else if (s.kind != Shape::Kind::Polygon) {
    s.points = fields.Integer("points", 5, 2, 64);
  }
  s.rayWidth = fields.Number("rayWidth", 0.35f, 0.01f, 1.0f);
  s.rotation = fields.Number("rotation", 0.0f, -360.0f, 360.0f);
  if (fields.Has("border")) {
    FieldReader b = fields.Object("border");
    s.border = Shape::Border{b.RequireNumber("width", 0.0f, 512.0f), b.RequireColor("color")};
    b.Finish();
  } else {
    fields.Known("border");
  }
  return s;
}

EmojiLayer ParseEmoji(FieldReader& fields, int width, int height) {
  EmojiLayer e;
  e.codePoints = ParseCodePoints(fields, "emoji");
  ParseBox(fields, width, height, e.cx, e.cy, e.w, e.h);
  // The default of 0.9 leaves a margin around the glyph, unlike the 1.0 in EmojiLayer, which would
  // fill the box.
  e.scale = fields.Number("scale", 0.9f, 0.01f, 4.0f);
  const std::string anchor = fields.String("anchor", "center");
  if (anchor == "bottom") {
    e.anchor = EmojiLayer::Anchor::Bottom;
  } else if (anchor != "center") {
    fields.Fail("anchor", "expected \"center\" or \"bottom\"");
  }
  e.flip = fields.Bool("flip", false);
  e.rotation = fields.Number("rotation", 0.0f, -360.0f, 360.0f);
  e.hue = fields.Number("hue", 0.0f, -360.0f, 360.0f);
  e.tint = fields.OptionalColor("tint");
  // Read whether or not a tint is given; PaintEmoji applies it just when there is one.
  e.tintAmount = fields.Number("tintAmount", 0.5f, 0.0f, 1.0f);
  e.brightness = fields.Number("brightness", 1.0f, 0.0f, 4.0f);
  e.saturation = fields.Number("saturation", 1.0f, 0.0f, 4.0f);
  return e;
}

PictureLayer ParseLayer(const nlohmann::json& json, const std::string& where, int width, int height) {
  FieldReader fields(json, where);
  PictureLayer layer;
  const std::string kind = fields.RequireString("shape");
  if (kind == "emoji") {
    layer.content = ParseEmoji(fields, width, height);
    // Emoji have no opacity of their own, so it goes to the layer and fades the outline and shadow
    // as well. ParseShape stores a shape's opacity in the shape, and the layer's stays at 1.
    layer.opacity = fields.Number("opacity", 1.0f, 0.0f, 1.0f);
  } else {
    layer.content = ParseShape(fields, kind, width, height);
  }
  if (fields.Has("outline")) {
    FieldReader o = fields.Object("outline");
    layer.outline = Outline{o.RequireColor("color"), o.Number("width", 2.0f, 0.5f, 32.0f)};
    o.Finish();
  }
  if (fields.Has("shadow")) {
    FieldReader d = fields.Object("shadow");
    DropShadow shadow;
    // Without a colour the shadow keeps DropShadow's half-transparent black.
    shadow.color = d.ColorValue("color", shadow.color);
    shadow.dx = d.Number("dx", 0.0f, -256.0f, 256.0f);
    shadow.dy = d.Number("dy", 4.0f, -256.0f, 256.0f);
    shadow.blur = d.Integer("blur", 3, 0, 64);
    d.Finish();
    layer.shadow = shadow;
  }
  fields.Finish();
  return layer;
}

// Builds one pose per list element, each with the output path made of the entry's path plus its
// suffix: "hero" and "_1" give "hero_1". An element with no fields is the drawing at rest under
// the unchanged path.
std::vector<FramePose> ParseFrames(const nlohmann::json& list, const std::string& where,
                                   const std::string& path) {
  if (!list.is_array() || list.empty()) {
    throw ManifestError(where + ": expected a non-empty list of poses");
  }
  std::vector<FramePose> frames;
  for (size_t i = 0; i < list.size(); ++i) {
    FieldReader f(list[i], Indexed(where, i));
    FramePose pose;
    pose.path = path + f.String("suffix", "");
    // The joined path is checked, since the suffix becomes part of it. The error is rethrown under
    // the suffix's name so that the message leads to the field at fault.
    try {
      CheckResourcePath(pose.path, false);
    } catch (const ManifestError& e) {
      throw ManifestError(f.Name("suffix") + ": makes the " + e.what());
    }
    pose.bob = f.Number("bob", 0.0f, -512.0f, 512.0f);
    pose.squash = f.Number("squash", 1.0f, 0.2f, 3.0f);
    pose.lean = f.Number("lean", 0.0f, -90.0f, 90.0f);
    pose.dx = f.Number("dx", 0.0f, -512.0f, 512.0f);
    f.Finish();
    frames.push_back(pose);
  }
  return frames;
}

}  // namespace

PictureSpec ParsePicture(FieldReader& entry, const std::string& path, const FrameSets& frameSets) {
  PictureSpec spec;
  const auto size = entry.Pair("size", true);
  if (!size) entry.Fail("size", "missing");
  // The range test comes first and short-circuits, so the casts to int below see just values that
  // fit. They drop the fraction, so 64.5 becomes 64, differs from the original and is refused.
  if (!(size->first >= 1.0f && size->second >= 1.0f && size->first <= kMaxPictureSide &&
        size->second <= kMaxPictureSide) ||
      size->first != static_cast<float>(static_cast<int>(size->first)) ||
      size->second != static_cast<float>(static_cast<int>(size->second))) {
    entry.Fail("size", "expected whole pixel sizes from 1 to " + std::to_string(kMaxPictureSide));
  }
  spec.width = static_cast<int>(size->first);
  spec.height = static_cast<int>(size->second);
  // The default pivot is the middle of the bottom edge: a 64x96 picture gets (32, 96). It is set
  // before "pivot" is read so that the key can replace it.
  spec.pivotX = spec.width * 0.5f;
  spec.pivotY = static_cast<float>(spec.height);
  if (auto pivot = entry.Pair("pivot")) std::tie(spec.pivotX, spec.pivotY) = *pivot;

  const auto layers = entry.Array("layers");
  if (layers.empty()) entry.Fail("layers", "a picture needs at least one layer");
  for (size_t i = 0; i < layers.size(); ++i) {
    spec.layers.push_back(ParseLayer(*layers[i], Indexed("layers", i), spec.width, spec.height));
  }

  if (!entry.Has("frames")) {
    entry.Known("frames");
    // Without "frames" the picture has one output, at rest, under the entry's own path.
    spec.frames.push_back(FramePose{path});
    return spec;
  }
  const nlohmann::json& frames = entry.Require("frames");
  // A string names a shared set of poses, anything else must be the list itself. The sets hold raw
  // JSON and are parsed anew for each picture, because the paths depend on the entry.
  if (frames.is_string()) {
    auto it = frameSets.find(frames.get<std::string>());
    if (it == frameSets.end()) {
      entry.Fail("frames", "no frame set named \"" + frames.get<std::string>() + "\" in this file");
    }
    spec.frames = ParseFrames(it->second, "frameSets." + it->first, path);
  } else {
    spec.frames = ParseFrames(frames, "frames", path);
  }
  return spec;
}

}  // namespace assetgen
