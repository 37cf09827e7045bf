#pragma once
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render_device.h"

namespace engine {

class Canvas;
class Graphic;

/// Every active canvas in draw order: world-space canvases first, then screen canvases by
/// sorting order (ties keep creation order).
std::vector<Canvas*> CanvasesInDrawOrder();

/// One graphic met while walking a canvas tree in draw order.
struct GraphicVisit {
  Graphic* graphic = nullptr;
  /// The graphic's pivot space to its canvas' space.
  Affine2 toCanvas;
  Rect localRect;
  /// Product of the opacity groups above.
  float alpha = 1;
  /// False when an opacity group above lets rays pass through.
  bool blocksRaycasts = true;
  /// False when outside the camera's culling mask.
  bool visible = true;
  /// Set below a `RectMask`: only the part inside `clip` (canvas space, axis-aligned) shows
  /// and catches rays.
  bool clipped = false;
  Rect clip;
};

/// Calls `visit` for every enabled graphic of an active canvas tree, in draw order.
void VisitGraphics(Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit);

/// Walks the active canvases and fills a draw list, consecutive quads of one texture merged into
/// one batch.
void BuildDrawList(DrawList& list);

/// Whether a graphic would be drawn and hit-tested: object active, component enabled,
/// and inside the camera's culling mask on a world canvas.
bool IsGraphicVisible(const Graphic& graphic);

}  // namespace engine
