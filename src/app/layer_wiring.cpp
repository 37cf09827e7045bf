#include "app/layer_wiring.h"

#include <string>
#include <utility>
#include <vector>

#include "battlefield/charactor.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "data/calculate_center.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/game_manager.h"
#include "frame/time_manager.h"
#include "profile/enchance.h"
#include "profile/player.h"
#include "profile/statistics.h"
#include "progression/bonus.h"
#include "progression/gaming_data_manager.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/ads/rewarded_advert_hooks.h"
#include "services/sdk.h"
#include "ui/chapter_end_view.h"
#include "ui/held_item_rows.h"
#include "ui/main_view.h"
#include "ui/open_chest_view.h"
#include "ui/select_skill_view.h"
#include "weapons/equipment_manager.h"

namespace dispeller {

namespace {

void WireClockAndScheduler() {
  // The battle stands still while the game clock is paused; screens keep animating.
  TimeManager::SetAnimationSpeed = [](float speed) {
    if (MySceneManager* scene = MySceneManager::Instance()) scene->PauseAnimations(speed <= 0);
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
  GamingDataManager::SetHeroHooks(
      [](float amount) {
        if (Charactor* hero = Charactor::Current()) hero->GainBaseMaxHP(amount);
      },
      [] {
        if (Charactor* hero = Charactor::Current()) hero->PlayLevelUp();
      });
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

void WireProfile() {
  Player::SetCoinChangedListener(&MainView::RefreshIfOpen);
  Player::SetEnchanceReset([] { Enchance::Instance().Reset(); });
  Statistics::SetFigureSources({
      .gameTime = [] { return TimeManager::time; },
      .timeText = [](float t) { return TimeManager::ToViewTimeStr(t); },
      .heroLevel = [] { return PlayerProperty::Instance().Level; },
  });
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
    if (!sdk) return false;
    // An interstitial shown in place of a rewarded advert pays the reward when it closes, so for
    // the game the advert is on screen although the rewarded request itself reports false.
    return sdk->showrv(placement, std::move(reward)) || (sdk->ADMgr && sdk->ADMgr->isRVShownAsIV);
  });
}

}  // namespace

void WireLayers() {
  WireClockAndScheduler();
  WireRunManagers();
  WireProfile();
  WireScreens();
  if (ReportEmptyHooks() == 0) EasyLogger::Log("层间钩子已全部连接");
}

int ReportEmptyHooks() {
  const std::vector<std::pair<const char*, bool>> hooks = {
      {"TimeManager::SetAnimationSpeed", static_cast<bool>(TimeManager::SetAnimationSpeed)},
      {"TimeManager::PauseWalkSound", static_cast<bool>(TimeManager::PauseWalkSound)},
      {"ActiveManager::TruePropertyRefresh", static_cast<bool>(ActiveManager::TruePropertyRefresh)},
      {"CalculateCenter::SetStatisticsSource", CalculateCenter::HasStatisticsSource()},
      {"GamingDataManager::SetHeroHooks/SetBattlefieldCounts", GamingDataManager::HooksInstalled()},
      {"PlayerProperty::SetEnchanceSource/SetBonusSource", PlayerProperty::SourcesInstalled()},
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
