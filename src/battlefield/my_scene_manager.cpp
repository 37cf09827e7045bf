#include "battlefield/my_scene_manager.h"

#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/device/device_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/world.h"
#include "profile/player.h"

namespace dispeller {

void MySceneManager::Awake() {
  if (engine::GameObject* object = engine::World::Get().Find("UICamera"))
    if (auto* camera = object->GetComponent<engine::Camera>()) uiCamera = camera->RefAs<engine::Camera>();
}

void MySceneManager::LoadLevel() {}

void MySceneManager::OnGameEnd() {}

void MySceneManager::Update() {
  if (platform::DeviceInfo::Current().IsDevelopmentBuild()) TestKeys();
}

void MySceneManager::TestKeys() {
  using engine::Input;
  if (Input::GetKeyDown("Period")) Player::Instance().AddGold(1000);
  if (Input::GetKeyDown("Keypad 1")) TimeManager::Instance().timeScale = 1;
  if (Input::GetKeyDown("Keypad 2")) TimeManager::Instance().timeScale = 2;
  if (Input::GetKeyDown("Keypad 3")) TimeManager::Instance().timeScale = 5;
  if (Input::GetKeyDown("Keypad 4")) GamingEventManager::Instance().SendEvent("GameOver", {true, false});
}

}  // namespace dispeller
