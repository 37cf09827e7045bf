#include "app/game_boot.h"

#include "app/engine_showcase.h"
#include "app/layer_wiring.h"
#include "flow/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/ad_mediation.h"
#include "services/sdk.h"
#include "services/test_sdk.h"
#include "ui/focus_navigator.h"
#include "ui/ui_components.h"
#include "weapons/weapon_components.h"

namespace dispeller {
namespace {
bool quitRequested = false;
}

bool QuitRequested() { return quitRequested; }
void RequestQuit() { quitRequested = true; }
void ClearQuitRequest() { quitRequested = false; }

void RegisterGameComponents() {
  RegisterEngineShowcase();
  RegisterUiComponents();
  RegisterWeaponComponents();
  Zelk::RegisterServicesComponents();
}

void BootGame(const CommandLine& commandLine) {
  WireLayers();
  // The starting scene's one object: its creation runs the bootstrap.
  engine::GameObject* root = engine::GameObject::Create("GameManager");
  engine::GameObject::DontDestroyOnLoad(root);
  root->AddComponent<GameManager>();
  // A player closes the desktop test advert; headless runs let it close itself on its schedule.
  platform::AdMediation::Instance().settings().autoClose = commandLine.headless;
  // Keyboard and controller focus in the menus, for the whole program.
  engine::GameObject* focus = engine::GameObject::Create("FocusNavigator");
  engine::GameObject::DontDestroyOnLoad(focus);
  focus->AddComponent<FocusNavigator>();
  // The services start independently of the game's bootstrap, from their own object.
  Zelk::StartServices();
}

}  // namespace dispeller
