/*
 * Converts points between canvas, world and screen space by composing transforms, the rightmost
 * applied first; the opposite direction uses the inverse. Cameras join a shared list in Awake and
 * leave it in OnDestroy, and a world canvas without its own camera takes the main one from there.
 */
#include "platform/engine/canvas.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Canvas::GetCamera() const {
  if (auto* c = worldCamera.get()) return c;
  return Camera::main();
}

Affine2 Canvas::CanvasToScreenTransform() const {
  GameObject* object = gameObject();
  // A canvas nested in another tree draws where its object sits in the outer canvas.
  if (GameObject* parent = object->parent()) {
    // The outer canvas decides the placement here, whatever this canvas' own render mode; nesting
    // recurses outwards.
    if (Canvas* outer = parent->GetCanvas())
      return outer->CanvasToScreenTransform() * parent->LocalToCanvas() *
             object->rect.LocalToParent(parent->Size(), parent->rect.pivot);
  }
  if (renderMode == RenderMode::WorldSpace) {
    // A world canvas' anchored position is its place in the world.
    Affine2 own = object->rect.LocalToParent({0, 0}, {0, 0});
    Camera* camera = GetCamera();
    // With no camera, world units pass as pixels.
    return camera ? camera->WorldToScreen() * own : own;
  }
  // A screen canvas' root covers the screen with its pivot at the centre by default.
  Vector2 pivot = rect().pivot;
  // On an 800 by 600 screen a pivot of (0.5, 0.5) puts the canvas origin at (400, 300).
  return Affine2::Translate({pivot.x * Screen::width, pivot.y * Screen::height});
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const { return CanvasToScreenTransform().Apply(p); }
Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
  return CanvasToScreenTransform().Inverse().Apply(p);
}

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled()) return c;
  // Falls back to the first registered camera even if inactive, so null means none is registered.
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

void Camera::LateUpdate() {
  // Runs after the Update pass, so the camera sees where the target moved this frame.
  if (auto* target = followTarget.get()) SetPosition(target->rect.anchoredPosition + followOffset);
}

Vector2 Camera::position() const { return gameObject()->rect.anchoredPosition; }
void Camera::SetPosition(Vector2 p) { gameObject()->rect.anchoredPosition = p; }

Affine2 Camera::WorldToScreen() const {
  // Pixels per world unit: height 1920 with size 960 gives 1, size 480 gives 2. A size of zero or
  // less falls back to 1 and avoids the division.
  float scale = orthographicSize > 0 ? (Screen::height * 0.5f) / orthographicSize : 1.0f;
  Vector2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
  return Affine2::Translate(centre) * Affine2::ScaleBy({scale, scale}) * Affine2::Translate(-position());
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const { return WorldToScreen().Apply(world); }
Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
  return WorldToScreen().Inverse().Apply(screen);
}

Rect Camera::ViewRect() const {
  float halfH = orthographicSize;
  float halfW = orthographicSize * Screen::width / static_cast<float>(Screen::height);
  Vector2 p = position();
  return {p.x - halfW, p.y - halfH, halfW * 2, halfH * 2};
}

}  // namespace engine
