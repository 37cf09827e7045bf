#include "platform/engine/ui_renderer.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// Logical screen with origin bottom left to pixel rows growing down.
Affine2 FlipY() { return {1, 0, 0, -1, 0, static_cast<float>(Screen::height)}; }

void CollectCanvases(GameObject* object, std::vector<Canvas*>& out) {
  if (!object->activeInHierarchy()) return;
  // The outermost canvas of a tree draws it; canvases nested inside draw with their tree.
  if (Canvas* c = object->OwnCanvas()) {
    if (c->enabled()) out.push_back(c);
    return;
  }
  for (auto& child : object->children()) CollectCanvases(child.get(), out);
}

struct Walk {
  const std::function<void(const GraphicVisit&)>& visit;
  unsigned cullingMask;
};

void WalkTree(GameObject* object, const Affine2& toCanvas, float alpha, bool blocks,
              const Walk& walk) {
  if (!object->activeInHierarchy()) return;
  for (auto& component : object->components()) {
    if (component->IsDestroyed() || !component->enabled()) continue;
    if (auto* group = component->AsCanvasGroup()) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
  }
  Vector2 size = object->Size();
  bool visible = ((1u << (object->layer & 31)) & walk.cullingMask) != 0;
  GraphicVisit v;
  v.toCanvas = toCanvas;
  v.localRect = {-size.x * object->rect.pivot.x, -size.y * object->rect.pivot.y, size.x, size.y};
  v.alpha = alpha;
  v.blocksRaycasts = blocks;
  v.visible = visible;
  for (auto& component : object->components()) {
    if (component->IsDestroyed() || !component->enabled()) continue;
    if (auto* graphic = component->AsGraphic()) {
      v.graphic = graphic;
      walk.visit(v);
    }
  }
  for (auto& child : object->children()) {
    if (!child->activeInHierarchy()) continue;
    WalkTree(child.get(), toCanvas * child->rect.LocalToParent(size, object->rect.pivot), alpha,
             blocks, walk);
  }
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  for (auto& root : World::Get().roots()) CollectCanvases(root.get(), canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void VisitGraphics(Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit) {
  unsigned mask = ~0u;
  if (canvas.renderMode == RenderMode::WorldSpace)
    if (Camera* cam = canvas.GetCamera()) mask = cam->cullingMask;
  WalkTree(canvas.gameObject(), Affine2{}, 1.0f, true, Walk{visit, mask});
}

void BuildDrawList(DrawList& list) {
  list.Clear();
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    Affine2 toScreen = FlipY() * canvas->CanvasToScreenTransform();
    VisitGraphics(*canvas, [&](const GraphicVisit& v) {
      if (!v.visible || v.alpha <= 0.001f) return;
      DrawContext ctx;
      ctx.list = &list;
      ctx.toScreen = toScreen * v.toCanvas;
      ctx.localRect = v.localRect;
      ctx.alpha = v.alpha;
      v.graphic->Draw(ctx);
    });
  }
}

bool IsGraphicVisible(const Graphic& graphic) {
  if (!graphic.isActiveAndEnabled()) return false;
  Canvas* canvas = graphic.gameObject()->GetCanvas();
  if (!canvas) return false;
  if (canvas->renderMode == RenderMode::WorldSpace)
    if (Camera* cam = canvas->GetCamera())
      return ((1u << (graphic.gameObject()->layer & 31)) & cam->cullingMask) != 0;
  return true;
}

}  // namespace engine
