/*
 * Shows the chapter's ground in world space and places battlefield objects on the ground layer.
 */
#include "ui/map_view.h"

#include <string>

#include "frame/easy_logger.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"

namespace dispeller {

// Chapter 8 gives Ground_1 again and chapter 0 gives Ground_7; adding 7 before the second modulo
// lifts negative remainders.
std::string MapView::GroundPath(int chapter) {
  // The seven grounds repeat from chapter 8 on; bad chapter numbers stay in range.
  return "ChapterGround/Ground_" + std::to_string(((chapter - 1) % 7 + 7) % 7 + 1);
}

void MapView::Open(const ParamArgs& args) {
  gameObject()->SetActive(true);
  if (auto* c = canvas.get()) c->renderMode = engine::RenderMode::WorldSpace;
  if (auto* ground = background.get())
    ground->texture = engine::Resources::LoadSprite(GroundPath(ParamArg<int>(args, 0, 1)));
}

void MapView::Close() { gameObject()->SetActive(false); }

void MapView::PutOnMap(engine::GameObject* rect, engine::Vector2 pos) {
  engine::GameObject* layer = groud.get();
  if (!rect || !layer) {
    EasyLogger::LogError("PutOnMap 失败：物体或地面层为空");
    return;
  }
  // The parent is set before scale and position, because both are meant relative to the ground
  // layer.
  rect->SetParent(layer);
  rect->rect.localScale = {1, 1, 1};
  rect->rect.anchoredPosition = pos;
}

}  // namespace dispeller
