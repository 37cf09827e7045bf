#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/render_device.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class RawImageTest : public TestWorld {};

size_t QuadsDrawn(const Rect& uvRect) {
  GameObject* object = GameObject::Create("ground");
  auto* image = object->AddComponent<RawImage>();
  image->uvRect = uvRect;
  DrawList list;
  DrawContext ctx;
  ctx.list = &list;
  ctx.localRect = {0, 0, 600, 600};
  image->Draw(ctx);
  size_t vertices = 0;
  for (const auto& batch : list.batches) vertices += batch.vertices.size();
  GameObject::Destroy(object);
  return vertices / 6;  // two triangles a quad
}

}  // namespace

// Repeats are split at whole texture units, one quad each; a rectangle beyond the tiling bound
// (which once stalled the loop for ever far from 0, or asked for billions of quads) draws
// nothing instead.
TEST_F(RawImageTest, TilingIsSplitAtWholeUnitsAndBounded) {
  const struct {
    Rect uv;
    size_t quads;
  } cases[] = {
      {{0, 0, 1, 1}, 1},  {{0, 0, 3, 2}, 6},       {{0.5f, 0, 1, 1}, 2}, {{-2.5f, -1, 64, 1}, 65},
      {{0, 0, 65, 1}, 0}, {{0, 0, 1e9f, 1e9f}, 0}, {{3e7f, 0, 2, 1}, 0}, {{0, 0, 0, 1}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuadsDrawn(c.uv), c.quads)
        << c.uv.x << " " << c.uv.y << " " << c.uv.width << " " << c.uv.height;
}
