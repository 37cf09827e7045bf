/*
 * Keeps a non-owning pointer to the current render device and turns quads into batches of
 * triangles.
 */
#include "platform/engine/render_device.h"

namespace engine {
namespace {
RenderDevice* currentDevice = nullptr;
}

RenderDevice* GetRenderDevice() { return currentDevice; }
void SetRenderDevice(RenderDevice* device) { currentDevice = device; }

void DrawList::AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4],
                       Color color, bool additive, bool flatTint) {
  // Only the last batch can grow, so quads stay in drawing order; textures A, B, A give three
  // batches. Clip rectangles are compared only while clipping is on.
  if (batches.empty() || batches.back().texture != texture || batches.back().additive != additive ||
      batches.back().flatTint != flatTint || batches.back().clipped != clipped ||
      (clipped && !(batches.back().clip == clip))) {
    batches.push_back(DrawBatch{texture, additive, flatTint, {}, clipped, clip});
  }
  auto& v = batches.back().vertices;
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) v.push_back({corners[i], uvs[i], color});
  ++quadCount;
}

}  // namespace engine
