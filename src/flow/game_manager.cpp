/*
 * Brings the game up over several frames and then runs its chapters. Awake starts the bootstrap
 * coroutine, which creates the long-lived objects one after another and ends by handing over to
 * GameDirector for the home screen. StartGame starts a second coroutine that opens the run's
 * views, loads the level and finally registers the victory check. That check compares the game
 * clock with EndTime and reports a win through the "GameOver" event, which GameDirector handles.
 */
#include "flow/game_manager.h"

#include "battlefield/my_scene_manager.h"
#include "flow/game_director.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "profile/player.h"
#include "services/sdk.h"
#include "view/ui_manager.h"
#include "view/view_ani_type.h"
#include "weapons/my_resource_manager.h"

namespace dispeller {

namespace {
// Every view's layout lies on this layer; the UI camera draws only it.
constexpr int kUiLayer = 5;
}  // namespace

void GameManager::Awake() { StartCoroutine(Bootstrap()); }

void GameManager::OnApplicationPause(bool isPaused) {
  if (!isPaused) return;
  EasyLogger::Log("窗口失去焦点，保存存档");
  Player::Instance().Save();
}

engine::Routine GameManager::Bootstrap() {
  using engine::GameObject;
  // Step k runs k frames after creation; later steps look up what earlier ones made.
  GameObject* uiCamera = GameObject::Create("UICamera");
  GameObject::DontDestroyOnLoad(uiCamera);
  uiCamera->layer = kUiLayer;
  auto* camera = uiCamera->AddComponent<engine::Camera>();
  // The mask has one bit per layer: 1 << 5 = 32 selects layer 5 alone.
  camera->cullingMask = 1u << kUiLayer;
  // The pointer stays in the coroutine's frame across the wait below, and the next step uses it.
  auto* music = uiCamera->AddComponent<engine::AudioSource>();
  co_await engine::NextFrame();

  music->clip = engine::Resources::LoadAudio("Audio/MainBGM");
  music->loop = true;
  music->Play();
  co_await engine::NextFrame();

  GameObject* sceneManager = GameObject::Create("MySceneManager");
  GameObject::DontDestroyOnLoad(sceneManager);
  sceneManager->AddComponent<MySceneManager>();
  co_await engine::NextFrame();

  GameObject* activeManager = GameObject::Create("ActiveManager");
  GameObject::DontDestroyOnLoad(activeManager);
  activeManager->AddComponent<ActiveManager>();
  co_await engine::NextFrame();

  GameObject* resourceManager = GameObject::Create("MyResourceManager");
  GameObject::DontDestroyOnLoad(resourceManager);
  resourceManager->AddComponent<MyResourceManager>();
  co_await engine::NextFrame();

  GameObject* updateManager = GameObject::Create("UpdateManager");
  GameObject::DontDestroyOnLoad(updateManager);
  updateManager->AddComponent<UpdateManager>();
  co_await engine::NextFrame();

  // Comes last because a chapter start uses the MySceneManager, ActiveManager and UpdateManager
  // instances without a null check, so their components have to exist before the home screen can
  // lead to a run.
  GameDirector::Instance().Start();
}

void GameManager::StartGame(int chapterToStart) {
  // Set before the coroutine is started, since ChapterStart takes the end time and the views'
  // argument from this field.
  chapter = chapterToStart;
  // The run's end advances from the chapter this run plays (the home screen's choice, chapter 1
  // after a reset), never from one an earlier run left behind.
  GameDirector::Instance().chapter = chapterToStart;
  StartCoroutine(ChapterStart());
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->UpdateLog("stage_start", {});
}

engine::Routine GameManager::ChapterStart() {
  UIManager& ui = UIManager::Instance();
  // In seconds: chapter 1 gives 5 × 60 = 300, chapter 3 gives (5 + 2 × 2) × 60 = 540.
  EndTime = EndTimeOf(chapter);
  ui.OpenViewAni("ChapterView", 50, ViewAniType::FadeDark, {chapter});
  co_await engine::WaitSeconds(1.3f);

  // Handed to UpdateManager rather than awaited, so the coroutine goes straight on to open the
  // map.
  UpdateManager::Instance()->LateDo(
      [] { UIManager::Instance().CloseViewAni("ChapterView", ViewAniType::FadeDark); }, 0.2f);
  ui.OpenView("MapView", 10, {chapter});
  co_await engine::NextFrame();

  ui.OpenView("MoveControllerView", 20);
  co_await engine::NextFrame();

  ui.OpenView("GamingView", 25);
  co_await engine::NextFrame();

  MySceneManager::Instance()->LoadLevel();
  ActiveManager::Instance()->StartUpdate();
  co_await engine::NextFrame();

  // Registered after the level is loaded, so a run cannot be won while it is still being set up.
  // The key is kept for VictoryCheck to remove itself.
  victoryCheckKey_ = UpdateManager::Instance()->AddUpdateFunc([this] { VictoryCheck(); });
}

void GameManager::VictoryCheck() {
  // The comparison is strict: at exactly 300 seconds chapter 1 still runs, and the first check
  // above that wins it.
  if (!(TimeManager::time > static_cast<float>(EndTime))) return;
  GamingEventManager::Instance().SendEvent("GameOver", {true});
  // Without the removal each later check would send "GameOver" again.
  UpdateManager::Instance()->RemoveUpdateFunc(victoryCheckKey_);
  victoryCheckKey_.clear();
}

void GameManager::OnApplicationQuit() {
  // Sent before the save, so a change a listener makes to the profile during the send is still
  // saved.
  GamingEventManager::Instance().SendEvent("AppQuit");
  Player::Instance().Save();
}

}  // namespace dispeller
