/*
 * Gives a building its random look and carries out its single break. `Attacked` lets only fired
 * skills through to `Dead`, which takes the building off the scene, hides its pictures, leaves
 * loot and starts the coroutine that finally destroys the object. `isDeadly` ties these steps
 * together: `Dispose` sets it, and both `Attacked` and `Dead` return at once when it is set.
 */
#include "battlefield/building.h"

#include "audio/audio_manager.h"
#include "battlefield/drop_item_type.h"
#include "battlefield/monster_move.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/weapon_hooks.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/random.h"

namespace dispeller {

namespace {

engine::Image* ImageOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void Building::Init() {
  engine::GameObject* root = gameObject();
  engine::GameObject* icon1 = root->FindChild("icon1");
  engine::GameObject* icon2 = root->FindChild("icon2");
  // The integer range leaves out its upper bound, so the roll is 0 or 1.
  const bool first = engine::Random::Range(0, 2) == 0;
  if (icon1) icon1->SetActive(first);
  if (icon2) icon2->SetActive(!first);
  engine::GameObject* shown = first ? icon1 : icon2;
  if (engine::Image* picture = ImageOf(shown)) {
    image = picture->RefAs<engine::Image>();
    ImagePos = shown->rect.anchoredPosition;
  } else {
    EasyLogger::LogError("建筑模板缺少图片：" + std::string(first ? "icon1" : "icon2"));
  }
  monsterMove = root->AddComponent<MonsterMove>()->RefAs<MonsterMove>();
  if (engine::Image* shade = ImageOf(root->FindChild("shadow")))
    shadow = shade->RefAs<engine::Image>();
}

void Building::InitInfo(const std::string& key, const std::string& objectKey) {
  buildingKey = key;
  objKey = objectKey;
}

void Building::Attacked(engine::Component* item, float /*attackLength*/) {
  if (isDeadly || !WeaponHooks::HitOf(item)) return;
  Dead();
}

void Building::Dead() {
  if (isDeadly) return;
  // Must come first: it sets `isDeadly`, so a repeated call stops at the check above. Passing
  // false keeps the object alive for the death effect.
  Dispose(false);
  if (engine::Image* picture = image.get()) picture->gameObject()->SetActive(false);
  if (engine::Image* shade = shadow.get()) shade->gameObject()->SetActive(false);
  AudioManager::Instance().PlaySound("BuildingCrash", false);

  const engine::Vector2 position = GetCenterPosition();
  if (MySceneManager* scene = MySceneManager::Instance()) {
    if (engine::Random::Range(0, 5) == 0)
      scene->CreateAChest(position);
    else
      scene->CreateADropItem(position, DropItemType::none);
  }
  StartCoroutine(DeathEffect());
}

// Only the pictures were hidden, not the root, so the "death" child can still show. Without that
// child or its particles the wait and the destruction still follow.
engine::Routine Building::DeathEffect() {
  if (engine::GameObject* death = gameObject()->FindChild("death")) {
    death->SetActive(true);
    if (engine::GameObject* first = death->GetChild(0))
      if (auto* particles = first->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
  co_await engine::WaitSeconds(kDeathEffectTime);
  engine::GameObject::Destroy(gameObject());
}

void Building::Dispose(bool dispose) {
  isDeadly = true;
  if (MySceneManager* scene = MySceneManager::Instance()) {
    scene->RemoveBuilding(this);
    // The record only changes state and is not erased; an `objKey` without a record is passed
    // over.
    auto info = scene->buildingInfos.find(objKey);
    if (info != scene->buildingInfos.end()) info->second.state = BuildingState::destroyed;
  }
  if (dispose) engine::GameObject::Destroy(gameObject());
}

engine::RectTransform* Building::GetUiTransform() {
  if (IsDestroyed() || !gameObject() || gameObject()->IsDestroyed()) return nullptr;
  return &gameObject()->rect;
}

engine::Vector2 Building::GetCenterPosition() const { return gameObject()->rect.anchoredPosition; }

}  // namespace dispeller
