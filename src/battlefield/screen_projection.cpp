/*
 * Finds where a map object's pivot appears on the screen and tests points against the screen's
 * edges. A screen-space canvas converts the point by itself. Otherwise the point goes from canvas
 * space into the world and through a camera: the scene's own first, then the canvas' and last the
 * main one.
 */
#include "battlefield/screen_projection.h"

#include "battlefield/my_scene_manager.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace dispeller {

std::optional<engine::Vector2> MapObjectToScreen(const engine::GameObject* object) {
  if (!object || object->IsDestroyed()) return std::nullopt;
  engine::Canvas* canvas = object->GetCanvas();
  // The object's pivot in its canvas' space.
  engine::Vector2 point = object->LocalToCanvas().Apply({0, 0});
  if (canvas && canvas->renderMode == engine::RenderMode::ScreenSpace)
    return canvas->CanvasToScreen(point);

  engine::Camera* camera = nullptr;
  if (MySceneManager* scene = MySceneManager::Instance()) camera = scene->uiCamera.get();
  if (!camera && canvas) camera = canvas->GetCamera();
  if (!camera) camera = engine::Camera::main();
  if (!camera) return std::nullopt;

  // The placement of the canvas object (or of the root, outside any canvas) takes the point
  // into the world.
  const engine::GameObject* origin = object;
  if (canvas) {
    origin = canvas->gameObject();
  } else {
    while (origin->parent()) origin = origin->parent();
  }
  point = origin->rect.LocalToParent({0, 0}, {0, 0}).Apply(point);
  return camera->WorldToScreenPoint(point);
}

bool IsBeyondScreen(engine::Vector2 p, float side) {
  const float width = static_cast<float>(engine::Screen::width);
  const float height = static_cast<float>(engine::Screen::height);
  // The comparisons are strict: with width 1920 and side 50, x 1970 is not yet beyond the screen,
  // 1971 is.
  return p.x < -side || p.x > width + side || p.y < -side || p.y > height + side;
}

}  // namespace dispeller
