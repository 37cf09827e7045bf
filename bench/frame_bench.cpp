// Cost of one engine frame with a crowded battlefield: the update and late passes plus draw
// submission through the software renderer (the headless backend's off-screen surface).
#include <benchmark/benchmark.h>

#include "app/asset_paths.h"
#include "platform/backend/backend.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_renderer.h"
#include "platform/engine/world.h"

using namespace engine;

namespace {

// Builds a whole world in its constructor and takes it down in its destructor. The world, the
// resource cache and the render and audio devices are global, so only one Scene may exist at a
// time.
struct Scene {
  std::unique_ptr<Backend> backend;
  DrawList list;

  explicit Scene(int images, int labels, bool mixedTextures) {
    Resources::SetRoot(DISPELLER_ASSETS_DIR);
    BackendOptions options;
    options.headless = true;
    // Without a font the path is an empty string and set-up carries on.
    options.fontPath = dispeller::FindFont(DISPELLER_ASSETS_DIR).value_or("").string();
    std::string error;
    backend = Backend::Create(options, error);
    SetRenderDevice(&backend->renderer());
    SetAudioDevice(&backend->audio());

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    GameObject* world = GameObject::Create("World");
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    const char* sprites[] = {"Monster/slime_1", "Monster/bat_1", "Monster/ghost_1", "Monster/zombie_1"};
    for (int i = 0; i < images; ++i) {
      GameObject* unit = GameObject::Create("Unit", world);
      unit->rect.sizeDelta = {96, 96};
      // The remainders scatter the units the same way on each run: x stays within -500 to 499 and
      // y within -900 to 899. Unit 30 lands at (-390, 690).
      unit->rect.anchoredPosition = {static_cast<float>((i * 37) % 1000 - 500),
                                     static_cast<float>((i * 53) % 1800 - 900)};
      // Grouped by kind unless mixed, the way the map keeps its layers.
      int kind = mixedTextures ? i % 4 : i * 4 / images;
      // With 2000 images the grouped form gives units 0 to 499 the first sprite, 500 to 999 the
      // second and so on, while the mixed form changes the sprite at each unit.
      unit->AddComponent<Image>()->SetSprite(sprites[kind]);
    }
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<Canvas>()->sortingOrder = 10;
    for (int i = 0; i < labels; ++i) {
      GameObject* label = GameObject::Create("Label", hud);
      label->rect.sizeDelta = {200, 40};
      // Five columns, 200 apart, from -400 to 400, with rows 45 apart: label 7 lands at (0, -855).
      label->rect.anchoredPosition = {static_cast<float>((i % 5) * 200 - 400),
                                      static_cast<float>((i / 5) * 45 - 900)};
      Text* text = label->AddComponent<Text>();
      text->text = "伤害 " + std::to_string(i * 7);
      text->fontSize = 28;
    }
    // One frame runs before any timing, so work that new objects do only in their first frame
    // stays out of the measured loop.
    FrameLoop::Step(1.0f / 60);
  }
  ~Scene() {
    // This body runs before the members are destroyed, so the objects go while the backend and its
    // devices still exist.
    World::Get().Clear();
    Resources::ClearCache();
    SetRenderDevice(nullptr);
    SetAudioDevice(nullptr);
  }
};

void FrameWithDrawing(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) {
    FrameLoop::Step(1.0f / 60);
    scene.list.Clear();
    BuildDrawList(scene.list);
    scene.backend->Present(scene.list, true);
  }
  // Read after the loop, so the counters describe the last frame and are not averages.
  state.counters["batches"] = static_cast<double>(scene.list.batches.size());
  state.counters["geometry_calls"] = scene.backend->LastGeometryCalls();
  state.counters["quads"] = static_cast<double>(scene.list.quadCount);
}

// Building the draw list alone, without rasterising.
void DrawListOnly(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  for (auto _ : state) {
    scene.list.Clear();
    BuildDrawList(scene.list);
    benchmark::DoNotOptimize(scene.list.quadCount);
  }
}

}  // namespace

// The arguments are images, labels and mixed textures; DrawListOnly takes just the first two.
BENCHMARK(FrameWithDrawing)->Args({2000, 200, 0})->Args({2000, 200, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawListOnly)->Args({2000, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
