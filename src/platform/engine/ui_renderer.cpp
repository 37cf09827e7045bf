/*
 * Turns the tree of game objects into a draw list, canvas by canvas. Canvases are gathered from
 * the world's roots and sorted; then one recursive walk per canvas carries transform, opacity, ray
 * blocking and clip from parent to child and hands each enabled graphic to a callback. Drawing is
 * one such callback and adds the step from canvas space to pixels. No state is kept here between
 * calls, so each call works from the tree as it stands.
 */
#include "platform/engine/ui_renderer.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_mask.h"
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
    // The search ends here even when the canvas is disabled, so a disabled outer canvas hides
    // those nested in it.
    if (c->enabled()) out.push_back(c);
    return;
  }
  for (auto& child : object->builtChildren()) CollectCanvases(child.get(), out);
}

struct Walk {
  const std::function<void(const GraphicVisit&)>& visit;
  unsigned cullingMask;
};

struct Clip {
  bool on = false;
  Rect rect;
};

// The axis-aligned bounds of `local` mapped by `transform`.
Rect Bounds(const Affine2& transform, const Rect& local) {
  const Vector2 corners[4] = {transform.Apply({local.x, local.y}),
                              transform.Apply({local.x + local.width, local.y}),
                              transform.Apply({local.x, local.y + local.height}),
                              transform.Apply({local.x + local.width, local.y + local.height})};
  // Taking minimum and maximum over all corners keeps sizes positive under a flip: with a screen
  // height of 100, y 10 to 30 maps to 90 and 70, giving y 70 and height 20.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't meet give size zero, not a negative one: x 0 to 10 against 20 to 30
  // gives left 20, right 10, width 0.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Opacity, blocking and clip are passed by value, so what one object changes reaches its
// descendants but not its siblings.
void WalkTree(GameObject* object, const Affine2& toCanvas, float alpha, bool blocks, Clip clip,
              const Walk& walk) {
  if (!object->activeInHierarchy()) return;
  Vector2 size = object->Size();
  // Local space has its origin at the pivot: size 100 by 40 with pivot (0.5, 0.5) gives x -50, y
  // -20.
  const Rect ownRect{-size.x * object->rect.pivot.x, -size.y * object->rect.pivot.y, size.x, size.y};
  // Groups and masks are settled in a pass of their own, so they affect this object's graphics
  // whatever the component order.
  for (auto& component : object->components()) {
    if (component->IsDestroyed() || !component->enabled()) continue;
    if (auto* group = component->AsCanvasGroup()) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
    if (dynamic_cast<RectMask*>(component.get())) {
      const Rect own = Bounds(toCanvas, ownRect);
      clip.rect = clip.on ? Intersect(clip.rect, own) : own;
      clip.on = true;
    }
  }
  // The mask keeps the shift within 0 to 31, as shifting by the full width is undefined; layer 5
  // tests bit value 32. Culled graphics are still visited, with `visible` false.
  bool visible = ((1u << (object->layer & 31)) & walk.cullingMask) != 0;
  GraphicVisit v;
  v.toCanvas = toCanvas;
  v.localRect = ownRect;
  v.alpha = alpha;
  v.blocksRaycasts = blocks;
  v.visible = visible;
  v.clipped = clip.on;
  v.clip = clip.rect;
  for (auto& component : object->components()) {
    if (component->IsDestroyed() || !component->enabled()) continue;
    if (auto* graphic = component->AsGraphic()) {
      v.graphic = graphic;
      walk.visit(v);
    }
  }
  for (auto& child : object->builtChildren()) {
    if (!child->activeInHierarchy()) continue;
    WalkTree(child.get(), toCanvas * child->rect.LocalToParent(size, object->rect.pivot), alpha,
             blocks, clip, walk);
  }
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  for (auto& root : World::Get().roots()) CollectCanvases(root.get(), canvases);
  // World-space canvases are sorted by order among themselves too; only a stable sort keeps ties
  // as collected.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void VisitGraphics(Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit) {
  // All layers pass unless a world-space canvas has a camera to narrow them.
  unsigned mask = ~0u;
  if (canvas.renderMode == RenderMode::WorldSpace)
    if (Camera* cam = canvas.GetCamera()) mask = cam->cullingMask;
  WalkTree(canvas.gameObject(), Affine2{}, 1.0f, true, Clip{}, Walk{visit, mask});
}

void BuildDrawList(DrawList& list) {
  list.Clear();
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    Affine2 toScreen = FlipY() * canvas->CanvasToScreenTransform();
    VisitGraphics(*canvas, [&](const GraphicVisit& v) {
      if (!v.visible || v.alpha <= 0.001f) return;
      // Clip state lives in the list, so it is set anew before each draw.
      list.clipped = v.clipped;
      if (v.clipped) list.clip = Bounds(toScreen, v.clip);
      DrawContext ctx;
      ctx.list = &list;
      ctx.toScreen = toScreen * v.toCanvas;
      ctx.localRect = v.localRect;
      ctx.alpha = v.alpha;
      v.graphic->Draw(ctx);
    });
  }
  // Keeps the last graphic's clip from applying to quads added afterwards.
  list.clipped = false;
}

// Opacity and mask clipping are not considered; the layer test must match the one in `WalkTree`.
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
