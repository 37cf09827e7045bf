#pragma once
#include <SDL.h>

#include <vector>

#include "platform/engine/render_device.h"

namespace engine {

/// Turns a batch's triangles into SDL vertices for one SDL_RenderGeometry call.
///
/// SDL's renderers clamp texture coordinates instead of repeating them, so geometry whose
/// coordinates leave [0, 1] (the tiled ground) is cut at whole texture units and every piece is
/// shifted back into [0, 1]; the pieces stay in the same vertex list. A quad as DrawList::AddQuad
/// writes it (a parallelogram in one colour with a rectangular texture box) is cut into smaller
/// quads of the same form: SDL's software renderer copies such quads exactly, where its general
/// triangle path may be a texel off. Other triangles are cut one by one.
class GeometryBuilder {
 public:
  /// Most pieces one quad or triangle may be cut into; beyond that its coordinates are clamped.
  static constexpr int kMaxTiles = 4096;

  /// Replaces `out` with the vertices of `batch`. Incomplete trailing triangles and triangles
  /// with non-finite positions are dropped.
  static void Build(const DrawBatch& batch, std::vector<SDL_Vertex>& out);

  /// A colour component in [0, 1] as a byte (NaN and out-of-range values clamped).
  static Uint8 ToByte(float c);
};

}  // namespace engine
