/*
 * Tears the process down in four stages: the run state, the scene objects, the manager singletons
 * with their hooks, and last the engine's own statics. Higher layers go before what they use, so
 * work triggered by destruction still finds its targets. After it the hooks and registries are
 * empty, and a new boot has to fill them again before a run can start.
 */
#include "app/process_reset.h"

#include "app/game_boot.h"
#include "audio/audio_manager.h"
#include "battlefield/blend_text.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/hud_hooks.h"
#include "battlefield/monster_generate.h"
#include "battlefield/player_property.h"
#include "battlefield/weapon_hooks.h"
#include "data/calculate_center.h"
#include "data/game_config_manager.h"
#include "flow/game_director.h"
#include "flow/run_reset.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/event_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/render_device.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/strings.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_manager.h"
#include "platform/engine/world.h"
#include "platform/sdk/ad_mediation.h"
#include "profile/enchance.h"
#include "profile/enchance_item.h"
#include "profile/game_settings.h"
#include "profile/player.h"
#include "profile/statistics.h"
#include "progression/bonus.h"
#include "services/config_manager.h"
#include "services/m_debug.h"
#include "ui/chapter_end_view.h"
#include "ui/main_view.h"
#include "ui/open_chest_view.h"
#include "ui/select_skill_view.h"
#include "view/ui_manager.h"
#include "weapons/equipment_factory.h"
#include "weapons/equipment_manager.h"
#include "weapons/held_item_rows.h"

namespace dispeller {
namespace {

// Empties the static function hooks one by one; some are plain members, others sit behind setters
// that take null or an empty value. A hook added to the wiring needs a matching line here, or it
// would keep its function after the reset.
void ClearHooks() {
  ActiveManager::TruePropertyRefresh = nullptr;
  TimeManager::SetAnimationSpeed = nullptr;
  TimeManager::PauseWalkSound = nullptr;
  engine::GameObject::DeferredChildrenBuilt = nullptr;
  EasyLogger::SetPrefixSource(nullptr);
  GamingDataManager::SetHeroHooks(nullptr, nullptr);
  GamingDataManager::SetBattlefieldCounts(nullptr, nullptr);
  CalculateCenter::SetStatisticsSource(nullptr);
  PlayerProperty::SetEnchanceSource(nullptr);
  PlayerProperty::SetBonusSource(nullptr);
  Statistics::SetFigureSources({});
  Player::SetCoinChangedListener(nullptr);
  Player::SetEnchanceReset(nullptr);
  HeldItems::Weapons = nullptr;
  HeldItems::Bonuses = nullptr;
  MainView::StartGameHandler = nullptr;
  ChapterEndView::ShowRewardedAdvert = nullptr;
  ChapterEndView::RebirthHero = nullptr;
  SelectSkillView::ShowRewardedAdvert = nullptr;
  OpenChestView::ShowRewardedAdvert = nullptr;
  GameSettings::FullscreenHandler = nullptr;
  WeaponHooks::Clear();
  HudHooks::Clear();
  EnchanceItem::RangeChanged = nullptr;
  MonsterGenerate::RunningChapter = nullptr;
}

// Drops the singletons from the top down: the enhancements, the flow and the screens first, then
// the battlefield's managers, and the event manager after them. The profile, the tables and the
// services follow.
void DestroyManagers() {
  // The enhancements leave the event bus themselves, so they go before it.
  Enchance::DropInstance();
  Enchance::DestroyNow();
  GameDirector::DestroyNow();
  UIManager::DestroyNow();
  AudioManager::DestroyNow();
  EquipmentManager::DestroyNow();
  Bonus::DestroyNow();
  PlayerProperty::DestroyNow();
  GamingDataManager::DestroyNow();
  MonsterGenerate::DestroyNow();
  BlendText::DestroyNow();
  TimeManager::DestroyNow();
  // These two are static members and not part of the instance, so they are zeroed separately.
  TimeManager::time = 0;
  TimeManager::deltaTime = 0;
  GamingEventManager::DestroyNow();
  Statistics::OnGameEnd();
  Player::DropInstance();
  CalculateCenter::DropInstance();
  // The configuration manager itself stays; only its loaded tables are dropped.
  GameConfigManager::Instance().tables.clear();
  GameSettings::ResetInstance();
  Zelk::ConfigManager::ResetInstance();
  Zelk::MDebug::Reset();
  platform::AdMediation::Reset();
  platform::MainThreadDispatcher::Instance().Clear();
}

// Resets the engine layer once nothing above it is left. Values that have a starting state are
// written back explicitly: the screen to 1080 by 1920, the focus flag to true, the resource root
// to "assets" and the random seed to 0.
void ResetEngine() {
  // The world was already cleared before the managers went; this second pass catches objects
  // created while they were being destroyed.
  engine::World::Get().Clear();
  engine::TweenManager::KillAll();
  engine::EventSystem::Reset();
  engine::Input::Clear();
  engine::FrameLoop::ResetClock();
  engine::Time::realtimeSinceStartup = 0;
  engine::Application::isFocused = true;
  engine::Screen::width = 1080;
  engine::Screen::height = 1920;
  // The render and audio devices are only detached here.
  engine::SetRenderDevice(nullptr);
  engine::SetAudioDevice(nullptr);
  engine::ComponentRegistry::Clear();
  EquipmentFactory::Clear();
  engine::Resources::ClearCache();
  engine::Strings::Reset();
  engine::Resources::SetRoot("assets");
  engine::Random::InitState(0);
}

}  // namespace

void ResetProcessState() {
  // A quit request left from an earlier run would otherwise carry over into the next one.
  ClearQuitRequest();
  ResetRunState(RunFigures::Discard);
  // Scene objects go before the managers: their components' end-of-life work may reach them.
  engine::World::Get().Clear();
  DestroyManagers();
  // Hooks are emptied only now, so calls made through them during the two steps above still find a
  // function.
  ClearHooks();
  ResetEngine();
}

}  // namespace dispeller
