/*
 * Installs the callbacks through which the clock, the run data, the weapons, the HUD, the profile
 * and the screens reach one another. WireLayers runs the groups in turn and then has
 * ReportEmptyHooks look for hooks still unset. The lambdas that need the current scene, hero or
 * HUD look it up when they are called, not when they are installed. Wiring can therefore come
 * before those objects exist, as it does in BootGame, and such a call does nothing or gives an
 * empty answer while its target is missing.
 */
#include "app/layer_wiring.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battlefield/charactor.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/hud_hooks.h"
#include "battlefield/monster_generate.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "battlefield/weapon_hooks.h"
#include "data/calculate_center.h"
#include "flow/game_manager.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "profile/enchance.h"
#include "profile/enchance_item.h"
#include "profile/player.h"
#include "profile/statistics.h"
#include "progression/bonus.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/sdk.h"
#include "ui/chapter_end_view.h"
#include "ui/gaming_view.h"
#include "ui/main_view.h"
#include "ui/open_chest_view.h"
#include "ui/rewarded_advert_hooks.h"
#include "ui/select_skill_view.h"
#include "view/ui_manager.h"
#include "weapons/equipment.h"
#include "weapons/equipment_manager.h"
#include "weapons/held_item_rows.h"
#include "weapons/skill.h"

namespace dispeller {

namespace {

void WireClockAndScheduler() {
  // The battle stands still while the game clock is paused; screens keep animating.
  TimeManager::SetAnimationSpeed = [](float speed) {
    // Only the sign of the speed counts here: 0 or less pauses the animations, while 0.5 and 2
    // both let them run.
    if (MySceneManager* scene = MySceneManager::Instance()) scene->PauseAnimations(speed <= 0);
  };
  // Children can be built after a pause has begun, too late for the call above, so the scene is
  // handed their parent at that moment.
  engine::GameObject::DeferredChildrenBuilt = [](engine::GameObject& parent) {
    if (MySceneManager* scene = MySceneManager::Instance()) scene->TakeAnimationPause(parent);
  };
  TimeManager::PauseWalkSound = [](bool paused) {
    Charactor* hero = Charactor::Current();
    if (!hero) return;
    if (paused)
      hero->PauseWalkSound();
    else
      hero->ResumeWalkSound();
  };
  ActiveManager::TruePropertyRefresh = [] {
    if (Charactor* hero = Charactor::Current()) hero->RefreshFromRun();
  };
  CalculateCenter::SetStatisticsSource(&GamingDataManager::WeaponStatistics);
}

void WireRunManagers() {
  // The first callback raises the hero's base maximum health, the second plays the level-up.
  // Without a hero both are dropped, not kept for later.
  GamingDataManager::SetHeroHooks(
      [](float amount) {
        if (Charactor* hero = Charactor::Current()) hero->GainBaseMaxHP(amount);
      },
      [] {
        if (Charactor* hero = Charactor::Current()) hero->PlayLevelUp();
      });
  // Without a scene both counts are 0, so callers need no check of their own.
  GamingDataManager::SetBattlefieldCounts(
      [] {
        MySceneManager* scene = MySceneManager::Instance();
        return scene ? static_cast<int>(scene->monsters.size()) : 0;
      },
      [] {
        MySceneManager* scene = MySceneManager::Instance();
        return scene ? static_cast<int>(scene->expPoints.size()) : 0;
      });
  PlayerProperty::SetEnchanceSource(&Enchance::HeroValue);
  PlayerProperty::SetBonusSource(
      [](const std::string& statName) { return Bonus::Instance().GetStatValue(statName); });
}

void WireWeapons() {
  // An empty result means the item refused to be equipped. The reference is made only after Equip
  // has succeeded, so the caller can take its presence as proof of success.
  WeaponHooks::EquipSlot = [](Equipment& item, Charactor& hero,
                              int32_t level) -> std::optional<engine::Ref<Equipment>> {
    if (!item.Equip(&hero, level)) return std::nullopt;
    return item.RefAs<Equipment>();
  };
  // The cast also turns a null component into null, so both "no item" and "not a skill" give an
  // empty result.
  WeaponHooks::SkillHitOf = [](engine::Component* item) -> std::optional<SkillHit> {
    const auto* skill = dynamic_cast<const Skill*>(item);
    if (!skill) return std::nullopt;
    return SkillHit{skill->OutDamage, skill->Position()};
  };
  // Shared by two hooks, so a direct request and a changed range bonus lead to the same rebuild.
  // HasInstance is asked first because either can arrive when there is no equipment manager, and
  // then there is nothing to rebuild.
  const auto rebuildReach = [] {
    if (EquipmentManager::HasInstance()) EquipmentManager::Instance().UpdateSkillRange();
  };
  WeaponHooks::UpdateSkillRange = rebuildReach;
  EnchanceItem::RangeChanged = rebuildReach;
  WeaponHooks::LateUpdateSkillRange = [](float delay) {
    if (EquipmentManager::HasInstance()) EquipmentManager::Instance().LateUpdateSkillRange(delay);
  };
  // This hook and the two after it use Instance() without asking HasInstance, so they belong to
  // moments when the equipment manager is meant to be there. All three act on the same weapon type
  // and must be changed together.
  WeaponHooks::EquipStartingWeapon = [] {
    EquipmentManager::Instance().SwitchEquipState(EquipmentType::Wipe);
  };
  WeaponHooks::UpgradeStartingWeapon = [] {
    EquipmentManager::Instance().UpgradeEquipment(EquipmentType::Wipe);
  };
  WeaponHooks::EvolveStartingWeapon = [] {
    EquipmentManager::Instance().EvolutionEquipment(EquipmentType::Wipe);
  };
  // Null when there is no equipment manager or it returns no garlic; otherwise the result is
  // whatever SkillObject gives, so callers must check it.
  WeaponHooks::GarlicAura = []() -> engine::GameObject* {
    if (!EquipmentManager::HasInstance()) return nullptr;
    Equipment* garlic = EquipmentManager::Instance().GetEquipment(EquipmentType::Garlic);
    return garlic ? garlic->SkillObject() : nullptr;
  };
}

// Null when the view is missing or is of another type. The HUD hooks ask again on every call and
// keep no pointer, so a view closed in between is not used by mistake.
GamingView* OpenHud() {
  return dynamic_cast<GamingView*>(UIManager::Instance().GetView("GamingView"));
}

void WireHud() {
  HudHooks::SetProgressBar = [](float progress) {
    if (GamingView* hud = OpenHud()) hud->SetProgressBar(progress);
  };
  HudHooks::CreateBossIcon = [](float progress) {
    if (GamingView* hud = OpenHud()) hud->CreateBossIconUI(progress);
  };
  HudHooks::ShowBossIncoming = [] {
    if (GamingView* hud = OpenHud()) hud->ShowBossIncoming();
  };
  // Unlike the other HUD hooks this one reports back: false means the HUD was missing or hidden
  // and nothing was refreshed, so the caller can tell that the update is still due.
  HudHooks::UpdateSkillItems = [] {
    GamingView* hud = OpenHud();
    if (!hud || !hud->gameObject() || !hud->gameObject()->activeInHierarchy()) return false;
    hud->UpdateSkillItems();
    return true;
  };
  HudHooks::UpdateBonusItems = [] {
    if (GamingView* hud = OpenHud()) hud->UpdateBonusItems();
  };
}

void WireProfile() {
  Player::SetCoinChangedListener(&MainView::RefreshIfOpen);
  Player::SetEnchanceReset([] { Enchance::Instance().Reset(); });
  // These are functions rather than values so that the statistics read the time and level of the
  // moment they ask. Designated initializers must follow the order of the struct's members, so a
  // reordering there has to be repeated here.
  Statistics::SetFigureSources({
      .gameTime = [] { return TimeManager::time; },
      .timeText = [](float t) { return TimeManager::ToViewTimeStr(t); },
      .heroLevel = [] { return PlayerProperty::Instance().Level; },
  });
}

void WireFlow() {
  // The chapter and its end time come from the same manager in one call, so they belong together.
  // Without a manager the result is empty, not a chapter 0.
  MonsterGenerate::RunningChapter = []() -> std::optional<MonsterGenerate::RunChapter> {
    GameManager* game = GameManager::Instance();
    if (!game) return std::nullopt;
    return MonsterGenerate::RunChapter{game->chapter, GameManager::EndTimeOf(game->chapter)};
  };
}

void WireScreens() {
  MainView::StartGameHandler = [](int chapter) {
    if (GameManager* manager = GameManager::Instance()) manager->StartGame(chapter);
  };
  HeldItems::Weapons = &EquipmentManager::HeldWeapons;
  HeldItems::Bonuses = &Bonus::HeldBonuses;
  ChapterEndView::RebirthHero = &MySceneManager::ReviveHero;
  // The three rewarded uses reach the adverts through the services facade.
  InstallRewardedAdverts([](const std::string& placement, std::function<void()> reward) {
    Zelk::SDK* sdk = Zelk::SDK::Instance();
    // Without the SDK the answer is false and the reward is dropped uncalled. Otherwise the
    // request goes first, and the interstitial flag is read only after it has returned false.
    if (!sdk) return false;
    // An interstitial shown in place of a rewarded advert pays the reward when it closes, so for
    // the game the advert is on screen although the rewarded request itself reports false.
    return sdk->showrv(placement, std::move(reward)) || (sdk->ADMgr && sdk->ADMgr->isRVShownAsIV);
  });
}

}  // namespace

// The check has to come last, since a group wired after it would be reported as unset. The success
// line is logged only when the count is 0.
void WireLayers() {
  WireClockAndScheduler();
  WireRunManagers();
  WireWeapons();
  WireHud();
  WireProfile();
  WireFlow();
  WireScreens();
  if (ReportEmptyHooks() == 0) EasyLogger::Log("层间钩子已全部连接");
}

// Logs each unset hook by name and returns how many entries failed. The table is kept by hand, so
// a new hook needs a row here or its absence goes unnoticed. A row that covers a group, such as
// WeaponHooks, adds at most 1 however many of its hooks are unset. The three ShowRewardedAdvert
// rows check the result of InstallRewardedAdverts.
int ReportEmptyHooks() {
  const std::vector<std::pair<const char*, bool>> hooks = {
      {"TimeManager::SetAnimationSpeed", static_cast<bool>(TimeManager::SetAnimationSpeed)},
      {"TimeManager::PauseWalkSound", static_cast<bool>(TimeManager::PauseWalkSound)},
      {"GameObject::DeferredChildrenBuilt",
       static_cast<bool>(engine::GameObject::DeferredChildrenBuilt)},
      {"ActiveManager::TruePropertyRefresh", static_cast<bool>(ActiveManager::TruePropertyRefresh)},
      {"CalculateCenter::SetStatisticsSource", CalculateCenter::HasStatisticsSource()},
      {"GamingDataManager::SetHeroHooks/SetBattlefieldCounts", GamingDataManager::HooksInstalled()},
      {"PlayerProperty::SetEnchanceSource/SetBonusSource", PlayerProperty::SourcesInstalled()},
      {"WeaponHooks", WeaponHooks::Installed()},
      {"HudHooks", HudHooks::Installed()},
      {"EnchanceItem::RangeChanged", static_cast<bool>(EnchanceItem::RangeChanged)},
      {"MonsterGenerate::RunningChapter", static_cast<bool>(MonsterGenerate::RunningChapter)},
      {"Player::SetCoinChangedListener/SetEnchanceReset", Player::HooksInstalled()},
      {"Statistics::SetFigureSources", Statistics::SourcesInstalled()},
      {"MainView::StartGameHandler", static_cast<bool>(MainView::StartGameHandler)},
      {"HeldItems::Weapons", static_cast<bool>(HeldItems::Weapons)},
      {"HeldItems::Bonuses", static_cast<bool>(HeldItems::Bonuses)},
      {"ChapterEndView::RebirthHero", static_cast<bool>(ChapterEndView::RebirthHero)},
      {"ChapterEndView::ShowRewardedAdvert", static_cast<bool>(ChapterEndView::ShowRewardedAdvert)},
      {"SelectSkillView::ShowRewardedAdvert",
       static_cast<bool>(SelectSkillView::ShowRewardedAdvert)},
      {"OpenChestView::ShowRewardedAdvert", static_cast<bool>(OpenChestView::ShowRewardedAdvert)},
  };
  int empty = 0;
  for (const auto& [name, installed] : hooks) {
    if (installed) continue;
    EasyLogger::LogError(std::string("层间钩子未连接：") + name);
    ++empty;
  }
  return empty;
}

}  // namespace dispeller
