/*
 * Keeps the battlefield's draw order and endless ground up to date once per frame. `Update`
 * collects the live objects of the scene manager into one depth batch, adds the pickups after
 * them, finishes the batch and then lets `RepeatGround` shift the ground picture. Null references
 * are skipped throughout, so entries whose object is gone do no harm. `PutOnMap` places objects on
 * the shared ground layer, and anchored positions there are what the ground step compares.
 */
#include "battlefield/map_view.h"

#include <string>

#include "battlefield/building.h"
#include "battlefield/charactor.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/scene_object_layer_rank.h"
#include "battlefield/weapon_hooks.h"
#include "frame/easy_logger.h"
#include "platform/engine/canvas.h"
#include "platform/engine/front_order.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"

namespace dispeller {

// The second `% 7` is needed because C++ remainders keep the sign: chapter 0 gives -1, then 6,
// hence Ground_7. Chapter 8 gives 0, hence Ground_1.
std::string MapView::GroundPath(int chapter) {
  // The seven grounds repeat from chapter 8 on; bad chapter numbers stay in range.
  return "ChapterGround/Ground_" + std::to_string(((chapter - 1) % 7 + 7) % 7 + 1);
}

void MapView::Open(const ParamArgs& args) {
  gameObject()->SetActive(true);
  if (auto* c = canvas.get()) c->renderMode = engine::RenderMode::WorldSpace;
  if (auto* ground = background.get())
    ground->texture =
        engine::Resources::LoadSprite(GroundPath(ParamArg<int>(args, 0, 1, "MapView")));
}

void MapView::Close() { gameObject()->SetActive(false); }

void MapView::Update() {
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene || (!scene->charactor && scene->monsters.empty())) return;
  // The garlic aura is sorted with the units so that it lies under the ones below it.
  engine::GameObject* aura = WeaponHooks::GarlicAura ? WeaponHooks::GarlicAura() : nullptr;
  // The 3 stands for the hero, the rebirth sign and the aura. The total is an upper bound, since
  // null entries are skipped below.
  engine::FrontOrder::Batch batch =
      depthOrder_.Begin(scene->monsters.size() + scene->buildings.size() + scene->chests.size() +
                        3 + scene->dropItems.size() + scene->expPoints.size());
  for (const auto& monster : scene->monsters)
    if (Monster* m = monster.get()) SceneObjectLayerRank::Put(batch, m->gameObject());
  for (const auto& building : scene->buildings)
    if (Building* b = building.get()) SceneObjectLayerRank::Put(batch, b->gameObject());
  for (const auto& chest : scene->chests)
    if (engine::GameObject* c = chest.get()) SceneObjectLayerRank::Put(batch, c);
  if (Charactor* hero = scene->charactor.get())
    SceneObjectLayerRank::Put(batch, hero->gameObject());
  if (engine::GameObject* sign = scene->RebirthSign.get()) SceneObjectLayerRank::Put(batch, sign);
  if (aura) SceneObjectLayerRank::Put(batch, aura);
  // Pickups lie under everything: they are moved to the front last.
  for (const auto& item : scene->dropItems)
    if (engine::GameObject* i = item.get()) batch.After(i);
  for (const auto& point : scene->expPoints)
    if (engine::GameObject* p = point.get()) batch.After(p);
  depthOrder_.Finish(batch);
  RepeatGround();
}

// Both axes are handled independently and move at most one repeat per call. With the ground at x =
// 0 and the hero at 2100 the ground goes to 2048, leaving 52; at exactly 2048 it stays. A hero
// 5000 away needs two calls.
engine::Vector2 MapView::StepGround(engine::Vector2 groundPos, engine::Vector2 heroPos) {
  const engine::Vector2 d{heroPos.x - groundPos.x, heroPos.y - groundPos.y};
  if (d.x > kGroundRepeat)
    groundPos.x += kGroundRepeat;
  else if (d.x < -kGroundRepeat)
    groundPos.x -= kGroundRepeat;
  if (d.y > kGroundRepeat)
    groundPos.y += kGroundRepeat;
  else if (d.y < -kGroundRepeat)
    groundPos.y -= kGroundRepeat;
  return groundPos;
}

void MapView::RepeatGround() {
  MySceneManager* scene = MySceneManager::Instance();
  Charactor* hero = scene ? scene->charactor.get() : nullptr;
  engine::RawImage* ground = background.get();
  if (!hero || !ground) return;
  // Held by reference, so the assignment below moves the picture itself.
  engine::Vector2& groundPos = ground->gameObject()->rect.anchoredPosition;
  groundPos = StepGround(groundPos, hero->gameObject()->rect.anchoredPosition);
}

void MapView::PutOnMap(engine::GameObject* rect, engine::Vector2 pos) {
  engine::GameObject* layer = groud.get();
  if (!rect || !layer) {
    EasyLogger::LogError("PutOnMap 失败：物体或地面层为空");
    return;
  }
  // The parent is set first because scale and anchored position are relative to it. Scale 1
  // overwrites a monster's own scale, which `Monster::Start` applies again.
  rect->SetParent(layer);
  rect->rect.localScale = {1, 1, 1};
  rect->rect.anchoredPosition = pos;
}

}  // namespace dispeller
