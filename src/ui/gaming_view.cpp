/*
 * Runs the battle HUD: each frame it refreshes the time, level, gold and experience bar, then
 * decides whether to open the pause menu. The progress bar, boss marks, boss warning and item rows
 * are not polled; they change when their own methods are called. The warning hands its blinking to
 * the scheduler, whose removal callback hides the banner again.
 */
#include "ui/gaming_view.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "battlefield/player_property.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/device/device_info.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "profile/statistics.h"
#include "ui/game_info_view.h"
#include "view/ui_manager.h"
#include "weapons/held_item_rows.h"

namespace dispeller {

void GamingView::Awake() {
  BaseView::Awake();
  if (auto* bar = progressBar.get()) {
    progressBarRT = bar->gameObject()->ref();
    // The full width must be read before `SetProgressBar(0)` below shrinks the bar, or the
    // shrunken width would become the maximum.
    progressBarMaxLength = bar->gameObject()->Size().x;
  }
  SetProgressBar(0);
  if (auto* button = Btn_Pause.get())
    button->AddListener([] {
      AudioManager::Instance().PlaySound("ButtonClip");
      OpenPauseMenu();
    });
  if (auto* item = SkillItemObj.get()) item->SetActive(false);
  if (auto* item = BonusItemObj.get()) item->SetActive(false);
  if (auto* icon = BossIcon.get()) icon->SetActive(false);
  if (auto* banner = BossIncoming.get()) banner->gameObject()->SetActive(false);
  UpdateSkillItems();
  UpdateBonusItems();
  if (auto* overlay = gameObject()->GetComponentInChildren<GameInfoView>(true))
    overlay->gameObject()->SetActive(platform::DeviceInfo::Current().IsDevelopmentBuild());
}

void GamingView::Open(const ParamArgs&) { gameObject()->SetActive(true); }

void GamingView::Close() { gameObject()->SetActive(false); }

float GamingView::ExpBarFill(int32_t curLevelExp, int32_t curLevelExpAll) {
  // A level that needs no experience shows a full bar, which also avoids dividing by zero.
  // Otherwise 30 of 120 gives 0.25.
  if (curLevelExpAll <= 0) return 1;
  return std::clamp(static_cast<float>(curLevelExp) / static_cast<float>(curLevelExpAll), 0.0f,
                    1.0f);
}

void GamingView::Update() {
  // Comes before the early return further down, so the guard is also checked while the clock is
  // stopped.
  pauseGuard_.Check();
  const PlayerProperty& hero = PlayerProperty::Instance();
  if (auto* t = Txt_Time.get()) t->text = TimeManager::ToViewTimeStr();
  if (auto* t = Txt_Level.get()) t->text = std::to_string(hero.Level);
  if (auto* t = Txt_Coin.get()) t->text = std::to_string(Statistics::Instance().Gold);
  if (engine::GameObject* bar = ExpBar.get(); bar && bar->childCount() > 0)
    if (auto* fill = bar->GetChild(0)->GetComponent<engine::Image>())
      fill->SetFillAmount(ExpBarFill(hero.CurLevelExp(), hero.CurLevelExpAll()));

  // The pause keys are taken only when the menu may open; at other times the press is left for
  // other readers.
  if (!CanPauseByItself()) return;
  const bool pauseKey = engine::Input::TakeKeyDown(kPauseKey) ||
                        engine::Input::TakeKeyDown(kPadPauseKeys[0]) ||
                        engine::Input::TakeKeyDown(kPadPauseKeys[1]);
  if (pauseKey) {
    AudioManager::Instance().PlaySound("ButtonClip");
    OpenPauseMenu();
  } else if (!engine::Application::isFocused || engine::Input::ControllerRemovedThisFrame()) {
    // The player walked away from the window or lost the controller: stop the battle.
    OpenPauseMenu();
  }
}

void GamingView::OpenPauseMenu() {
  // The clock is stopped before the menu's opening animation begins, and it is held under the name
  // of the view that opens.
  TimeManager::Instance().Pause(kPauseMenuView);
  UIManager::Instance().OpenViewAni(kPauseMenuView, kPauseMenuOrder, ViewAniType::ChainDown);
}

bool GamingView::CanPauseByItself() {
  if (!TimeManager::Instance().updating) return false;
  BaseView* menu = UIManager::Instance().GetView(kPauseMenuView);
  // A menu that was never created, is switched off or is playing its closing animation does not
  // count as open, so the battle can be paused again while the menu is still on its way out.
  return !menu || !menu->gameObject()->activeSelf() || menu->viewAniState == ViewAniState::closing;
}

void GamingView::SetProgressBar(float progress) {
  // Rounding down keeps "100%" for a finished run: 0.999 reads "99%". The value is a fraction and
  // is not clamped here, so the caller must keep it between 0 and 1.
  if (auto* t = Txt_Progress.get())
    t->text = std::to_string(static_cast<long long>(std::floor(progress * 100))) + "%";
  if (auto* bar = progressBarRT.get()) bar->rect.sizeDelta.x = progressBarMaxLength * progress;
}

void GamingView::CreateBossIconUI(float progress) {
  engine::GameObject* icon = BossIcon.get();
  engine::GameObject* track = icon ? icon->parent() : nullptr;
  if (!track) {
    EasyLogger::LogError("CreateBossIconUI 失败：BossIcon 为空");
    return;
  }
  engine::GameObject* mark = engine::Instantiate(kBossIconTemplate, track);
  if (!mark) return;  // the engine has logged the missing template
  // `BossIcon` itself stays hidden and only lends its rectangle and name. The copy must precede
  // the position set below, which it would otherwise overwrite: at 0.25 on a track 400 wide the
  // mark sits at x = 100.
  mark->rect = icon->rect;
  mark->name = icon->name;
  mark->SetActive(true);
  mark->rect.anchoredPosition = {track->Size().x * progress, 0};
}

void GamingView::ShowBossIncoming() {
  ActiveManager* scheduler = ActiveManager::Instance();
  // A blinking that is replaced leaves the banner shown (see the removal below).
  bossIncomingFunc.Remove();
  engine::CanvasGroup* banner = BossIncoming.get();
  if (banner) {
    banner->gameObject()->SetActive(true);
    banner->alpha = 0.5f;  // the blink's value at its start
  }
  AudioManager::Instance().PlaySound("BossIncoming");
  if (!scheduler || !banner) {
    EasyLogger::LogError("ShowBossIncoming：ActiveManager 或 BossIncoming 为空，警告不会闪烁");
    return;
  }
  const float start = TimeManager::time;
  // The blinking outlives this call, so it holds a reference and does nothing once the banner is
  // gone.
  engine::Ref<engine::CanvasGroup> group = banner->RefAs<engine::CanvasGroup>();
  bossIncomingFunc = {scheduler, scheduler->JoinTimedPerFrame(
                                     [group, start] {
                                       auto* g = group.get();
                                       if (!g) return;
                                       // The phase runs from 0 to 1 each second. Alpha is 0.5 at
                                       // phase 0, 1 at 0.5 and back towards 0.5 at the end, so the
                                       // banner pulses without vanishing.
                                       const auto phase = std::fmod(TimeManager::time - start, 1.0f);
                                       g->alpha = 1 - std::fabs(phase - 0.5f);
                                     },
                                     ActiveType::GUI, 5)};
  // Hides the banner only while this blinking is the current one: a removal that the scheduler
  // defers past the start of a newer blinking must not hide the newer banner.
  scheduler->SetActiveOnRemove(
      bossIncomingFunc.key(),
      [self = RefAs<GamingView>(), group, key = bossIncomingFunc.key()] {
        GamingView* view = self.get();
        // If blinking A is removed only after B has started, the view already holds B's key; A's
        // callback finds a different key and leaves the banner alone.
        if (!view || view->bossIncomingFunc.key() != key) return;
        view->bossIncomingFunc.Release();  // the scheduler is removing it
        if (auto* g = group.get()) g->gameObject()->SetActive(false);
      });
}

void GamingView::UpdateSkillItems() {
  // The weapons held are read anew on each call, so a change in them appears only after the next
  // call.
  FillWeaponRow({SkillItemsLayout.get(), SkillItemObj.get(), &showingSkillItems},
                HeldItems::CurrentWeapons(), WeaponRowStyle::Hud);
}

void GamingView::UpdateBonusItems() {
  // `showingBonusItems` is passed by address, as the weapon row's list is, so the filler can work
  // on the view's own record.
  FillBonusRow({BonusItemsLayout.get(), BonusItemObj.get(), &showingBonusItems},
               HeldItems::CurrentBonuses());
}

}  // namespace dispeller
