/*
 * Turns a ground entry of the manifest into the GroundSpec that PaintGround draws, filling in
 * defaults and rejecting values the painters cannot handle. Top-level fields come first, since the
 * tile check needs the size, followed by patches and details in manifest order. Each list element
 * gets its own reader and its own Finish; the entry's reader is not finished here, as the caller
 * also reads fields from it.
 */
#include <map>

#include "assetgen/entry_parsers.h"
#include "assetgen/manifest_error.h"
#include "assetgen/random.h"

namespace assetgen {

GroundSpec ParseGround(FieldReader& entry, const std::string& path) {
  GroundSpec spec;
  spec.size = entry.Integer("size", 1024, 16, 4096);
  // The default seed comes from the path, so entries without a seed still differ from each other.
  // The mask keeps 31 bits, which fit an int and the allowed range.
  spec.seed = static_cast<uint32_t>(entry.Integer("seed", static_cast<int>(Random::SeedFrom(path) & 0x7FFFFFFF), 0, 0x7FFFFFFF));
  spec.palette = entry.ColorList("palette", 2);
  spec.cells = entry.Integer("cells", 6, 1, 256);
  spec.octaves = entry.Integer("octaves", 5, 1, 8);
  spec.contrast = entry.Number("contrast", 2.4f, 0.1f, 10.0f);
  spec.grain = entry.Number("grain", 0.03f, 0.0f, 1.0f);

  const auto patches = entry.Array("patches");
  for (size_t i = 0; i < patches.size(); ++i) {
    FieldReader f(*patches[i], "patches[" + std::to_string(i) + "]");
    GroundSpec::Patch patch;
    patch.color = f.RequireColor("color");
    patch.rim = f.OptionalColor("rim");
    patch.cells = f.Integer("cells", 4, 1, 256);
    patch.coverage = f.Number("coverage", 0.2f, 0.0f, 1.0f);
    patch.softness = f.Number("softness", 0.05f, 0.001f, 1.0f);
    f.Finish();
    spec.patches.push_back(patch);
  }

  static const std::map<std::string, GroundSpec::Detail::Kind> kinds = {
      {"tufts", GroundSpec::Detail::Kind::Tufts},     {"stones", GroundSpec::Detail::Kind::Stones},
      {"specks", GroundSpec::Detail::Kind::Specks},   {"flowers", GroundSpec::Detail::Kind::Flowers},
      {"leaves", GroundSpec::Detail::Kind::Leaves},   {"cracks", GroundSpec::Detail::Kind::Cracks},
      {"tiles", GroundSpec::Detail::Kind::Tiles},     {"ripples", GroundSpec::Detail::Kind::Ripples}};
  const auto details = entry.Array("details");
  for (size_t i = 0; i < details.size(); ++i) {
    FieldReader f(*details[i], "details[" + std::to_string(i) + "]");
    GroundSpec::Detail d;
    const std::string kind = f.RequireString("kind");
    auto it = kinds.find(kind);
    if (it == kinds.end()) {
      f.Fail("kind", "unknown detail \"" + kind +
                         "\" (expected tufts, stones, specks, flowers, leaves, cracks, tiles or ripples)");
    }
    d.kind = it->second;
    d.count = f.Integer("count", 100, 0, 100000);
    d.colors = f.ColorList("colors", 1);
    d.accent = f.OptionalColor("accent");
    // One number n means a fixed size [n, n]; without the field the defaults of Detail stay. Pair
    // checks no limits, so they are checked here.
    if (auto size = f.Pair("size", true)) {
      d.minSize = size->first;
      d.maxSize = size->second;
      if (!(d.minSize > 0.0f && d.maxSize >= d.minSize && d.maxSize <= 256.0f)) {
        f.Fail("size", "expected [min, max] pixels with 0 < min <= max <= 256");
      }
    }
    d.cells = f.Integer("cells", 8, 1, 256);
    d.octaves = f.Integer("octaves", 3, 1, 8);
    // The unit depends on the kind: pixels of joint for tiles, a share of the ridge height for
    // cracks.
    d.width = f.Number("width", d.kind == GroundSpec::Detail::Kind::Tiles ? 3.0f : 0.04f, 0.0f, 64.0f);
    d.opacity = f.Number("opacity", 1.0f, 0.0f, 1.0f);
    // At size 1024, 8 tiles pass with 128 px each, while 6 leave a remainder of 4 and fail. More
    // tiles than pixels fail too, so PaintTiles never divides by a tile size of zero.
    if (d.kind == GroundSpec::Detail::Kind::Tiles && (spec.size % d.cells != 0 || d.cells % 2 != 0)) {
      // Running bond shifts every other row by half a tile: an even row count of whole tiles
      // is what lets the pattern wrap.
      f.Fail("cells", "tiles across must be even and divide the texture size " + std::to_string(spec.size));
    }
    f.Finish();
    spec.details.push_back(d);
  }
  return spec;
}

}  // namespace assetgen
