// Renders the engine showcase headless through the real drawing code and reads back pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "app/asset_paths.h"
#include "app/engine_showcase.h"
#include "platform/backend/backend.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_renderer.h"
#include "support/headless_render_world.h"

using namespace engine;

namespace {

class ShowcaseRender : public HeadlessRenderWorld {
 protected:
  void RegisterComponents() override { dispeller::RegisterEngineShowcase(); }
};

struct Probe {
  int x, y;  // logical pixels, origin top left
  Color expected;
  const char* what;
};

TEST_F(ShowcaseRender, CanvasOrderAndSiblingOrderDecideWhatIsOnTop) {
  ASSERT_NE(Instantiate("UI/EngineShowcase"), nullptr);
  Frames(30);
  DrawList list;
  BuildDrawList(list);
  backend_->Present(list, true);
  // One geometry call per batch: the world's sprites and the labels do not cost a call each.
  EXPECT_EQ(backend_->LastGeometryCalls(), static_cast<int>(list.batches.size()));
  EXPECT_LT(list.batches.size(), list.quadCount);

  const Probe probes[] = {
      {100, 1300, Color{32 / 255.f, 80 / 255.f, 1, 1}, "back canvas, first sibling (blue)"},
      {100, 1420, Color{1, 208 / 255.f, 32 / 255.f, 1}, "later sibling over earlier (yellow)"},
      {200, 1300, Color{32 / 255.f, 192 / 255.f, 64 / 255.f, 1}, "front canvas over back (green)"},
  };
  for (const Probe& probe : probes) {
    Color got = backend_->renderer().ReadPixel(probe.x, probe.y);
    EXPECT_NEAR(got.r, probe.expected.r, 0.02f) << probe.what;
    EXPECT_NEAR(got.g, probe.expected.g, 0.02f) << probe.what;
    EXPECT_NEAR(got.b, probe.expected.b, 0.02f) << probe.what;
  }
  // The world canvas moves with its camera: the hero's spot changes between two frames.
  Color before = backend_->renderer().ReadPixel(540, 960);
  Frames(60);
  list.Clear();
  BuildDrawList(list);
  backend_->Present(list, true);
  Color after = backend_->renderer().ReadPixel(540, 960);
  EXPECT_GT(std::abs(before.r - after.r) + std::abs(before.g - after.g) + std::abs(before.b - after.b),
            0.0f);
}

}  // namespace
