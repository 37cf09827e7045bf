#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpace, WorldSpace };

/// Root of a drawn UI tree. Screen canvases fill the logical screen and draw in order of
/// `sortingOrder` (higher on top); a world-space canvas places its tree in world units and is
/// seen through its camera, below every screen canvas.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;
  /// The camera of a world-space canvas; the main camera when empty.
  Ref<Camera> worldCamera;

  Camera* GetCamera() const;
  /// Maps a point of this canvas' space to logical screen pixels (origin bottom left).
  Vector2 CanvasToScreen(Vector2 p) const;
  /// Maps a logical screen point (origin bottom left) into this canvas' space.
  Vector2 ScreenToCanvas(Vector2 p) const;
  /// The transform from this canvas' space to the screen (origin bottom left).
  Affine2 CanvasToScreenTransform() const;

  Canvas* AsCanvas() override { return this; }
};

/// Orthographic camera in world units: its object's anchored position is the centre of view,
/// `orthographicSize` half the visible height. It can follow a target each late update.
class Camera : public Component {
 public:
  float orthographicSize = 960;
  /// Bit mask of layers drawn (all by default).
  unsigned cullingMask = ~0u;
  /// Followed in LateUpdate when set.
  Ref<class GameObject> followTarget;
  Vector2 followOffset{0, 0};

  static Camera* main();
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  Vector2 position() const;
  void SetPosition(Vector2 p);
  /// World point to logical screen pixels (origin bottom left).
  Vector2 WorldToScreenPoint(Vector2 world) const;
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  Affine2 WorldToScreen() const;
  /// The world rectangle in view.
  Rect ViewRect() const;
};

}  // namespace engine
