#include "ui/pause_menu_view.h"

#include "battlefield/charactor.h"
#include "battlefield/my_scene_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "ui/audio_manager.h"
#include "ui/confirm_view.h"
#include "ui/held_item_rows.h"

namespace dispeller {

void PauseMenuView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Resume.get()) b->AddListener([this] { Resume(); });
  if (auto* b = Btn_Home.get()) b->AddListener([this] { AskGoHome(); });
  if (auto* item = SkillItemObj.get()) item->SetActive(false);
  if (auto* item = BonusItemObj.get()) item->SetActive(false);
}

void PauseMenuView::Open(const ParamArgs&) {
  SetTakesInput(true);
  gameObject()->SetActive(true);
  if (auto* b = Btn_Home.get()) b->interactable = true;
  UpdateSkillItems();
  UpdateBonusItems();
}

void PauseMenuView::Close() {
  SetTakesInput(false);
  // Ending the run from here leaves the clock held by the end screen.
  TimeManager::Instance().Resume(viewName);
}

void PauseMenuView::OnCloseAniComplete() { gameObject()->SetActive(false); }

void PauseMenuView::SetTakesInput(bool takesInput) {
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = takesInput;
}

void PauseMenuView::Resume() {
  AudioManager::Instance().PlaySound("ButtonClip");
  CloseSelfAni(ViewAniType::ChainUp);
}

void PauseMenuView::AskGoHome() {
  AudioManager::Instance().PlaySound("ButtonClip");
  // Leaving ends the run as a defeat: ask first.
  ConfirmView::Ask(kHomeQuestion, [self = RefAs<PauseMenuView>()] {
    if (PauseMenuView* menu = self.get(); menu && menu->gameObject()->activeInHierarchy())
      menu->GoHome();
  });
}

void PauseMenuView::GoHome() {
  if (auto* b = Btn_Home.get()) b->interactable = false;
  MySceneManager* scene = MySceneManager::Instance();
  if (Charactor* hero = scene ? scene->charactor.get() : nullptr) {
    hero->Dead();
  } else {
    // Without a hero the run still has to end, or the player would be stuck in the menu.
    EasyLogger::LogError("返回主页：没有英雄，直接结束本局");
    GamingEventManager::Instance().SendEvent("GameOver", {false});
  }
  CloseSelf();
}

void PauseMenuView::UpdateSkillItems() {
  FillWeaponRow({SkillItemsLayout.get(), SkillItemObj.get(), &showingSkillItems},
                HeldItems::CurrentWeapons(), WeaponRowStyle::PauseMenu);
}

void PauseMenuView::UpdateBonusItems() {
  FillBonusRow({BonusItemsLayout.get(), BonusItemObj.get(), &showingBonusItems},
               HeldItems::CurrentBonuses());
}

}  // namespace dispeller
