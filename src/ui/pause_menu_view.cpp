/*
 * Fills the pause menu with the run's current weapons, bonuses and statistics and turns its
 * buttons into two ways out. Open rebuilds all three displays, so they show the values of that
 * moment. Resume leaves with an animation, while GoHome ends the run first and then closes without
 * one. Close releases the clock hold registered under viewName, which is why anything that must
 * keep the battle frozen has to happen before it.
 */
#include "ui/pause_menu_view.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "battlefield/charactor.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/strings.h"
#include "ui/confirm_view.h"
#include "ui/display_texts.h"
#include "ui/settings_view.h"
#include "weapons/held_item_rows.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

void PauseMenuView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Resume.get()) b->AddListener([this] { Resume(); });
  if (auto* b = Btn_Home.get()) b->AddListener([this] { AskGoHome(); });
  if (auto* b = Btn_Settings.get())
    b->AddListener([] {
      AudioManager::Instance().PlaySound("ButtonClip");
      SettingsView::Show();
    });
  if (auto* item = SkillItemObj.get()) item->SetActive(false);
  if (auto* item = BonusItemObj.get()) item->SetActive(false);
  if (auto* item = StatItemObj.get()) item->SetActive(false);
}

void PauseMenuView::Open(const ParamArgs&) {
  SetTakesInput(true);
  gameObject()->SetActive(true);
  // GoHome switches this button off, so a menu that is opened again needs it back on.
  if (auto* b = Btn_Home.get()) b->interactable = true;
  UpdateSkillItems();
  UpdateBonusItems();
  UpdateStats();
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

void PauseMenuView::OnBack() {
  // Closing, or gone with the run the home button ended.
  if (viewAniState == ViewAniState::closing || !gameObject()->activeInHierarchy()) return;
  Resume();
}

void PauseMenuView::Resume() {
  AudioManager::Instance().PlaySound("ButtonClip");
  CloseSelfAni(ViewAniType::ChainUp);
}

void PauseMenuView::AskGoHome() {
  AudioManager::Instance().PlaySound("ButtonClip");
  // Leaving ends the run as a defeat: ask first.
  ConfirmView::Ask(engine::Strings::Get("pause.homeQuestion"), [self = RefAs<PauseMenuView>()] {
    // The answer can come after the menu was destroyed or hidden. The ref covers the first case
    // and the active check the second, and a late yes then does nothing.
    if (PauseMenuView* menu = self.get(); menu && menu->gameObject()->activeInHierarchy())
      menu->GoHome();
  });
}

void PauseMenuView::GoHome() {
  // Switched off first, so a further tap cannot ask to end the same run again.
  if (auto* b = Btn_Home.get()) b->interactable = false;
  MySceneManager* scene = MySceneManager::Instance();
  if (Charactor* hero = scene ? scene->charactor.get() : nullptr) {
    // Has to come before CloseSelf: if the menu let go of the clock with no other holder in place,
    // the battle would run on behind it.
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

void PauseMenuView::UpdateStats() {
  MySceneManager* scene = MySceneManager::Instance();
  // Current health is rounded up, so a hero with 0.3 left shows 1 rather than 0. Without a hero
  // the text keeps its previous content, and the statistics below are still rebuilt.
  if (Charactor* hero = scene ? scene->charactor.get() : nullptr; hero && Txt_Health.get())
    Txt_Health->text = engine::Strings::Get("pause.health") + " " +
                       engine::Strings::Format("pause.healthValue",
                                               {DisplayTexts::Number(std::ceil(hero->Props().HP())),
                                                DisplayTexts::Number(hero->Props().MaxHP())});
  // The old entries go before the layout check, so a repeated call, such as after a language
  // change, does not stack a second set over the first.
  for (auto& item : showingStatItems) engine::GameObject::Destroy(item.get());
  showingStatItems.clear();
  engine::GameObject* layout = StatsLayout.get();
  engine::GameObject* itemTemplate = StatItemObj.get();
  if (!layout || !itemTemplate) return;
  const PlayerProperty& hero = PlayerProperty::Instance();
  // The array order is the order on screen, and each key serves both as the name lookup and as the
  // choice of value format. Copy and Rebirth are cast to fit the shared float type.
  const std::pair<const char*, float> stats[] = {
      {"Damage", hero.ExtraDamage()},       {"AttackSpeed", hero.ExtraAttackSpeed()},
      {"CDR", hero.CDR()},                  {"Range", hero.ExtraRange()},
      {"ShootSpeed", hero.ExtraShootSpeed()}, {"Duration", hero.ExtraDuration()},
      {"Armor", hero.Armor()},              {"MaxHP", hero.ExtraMaxHP()},
      {"HA", hero.HA()},                    {"MoveSpeed", hero.ExtraMoveSpeed()},
      {"Magnent", hero.Magnent()},          {"Copy", static_cast<float>(hero.Copy())},
      {"Luck", hero.Luck()},                {"Exp", hero.ExtraExp()},
      {"Gold", hero.ExtraGold()},           {"Rebirth", static_cast<float>(hero.Rebirth())},
  };
  // Two columns, filled row by row in the order of the statistics.
  const engine::Vector2 cell = itemTemplate->rect.sizeDelta;
  // Half the layout's width separates the columns: a layout 600 wide puts the second column at x =
  // 300.
  const float columnStep = layout->Size().x / 2;
  int index = 0;
  for (const auto& [stat, value] : stats) {
    engine::GameObject* item =
        CopyTemplatePart("UI/" + viewName, *gameObject(), *itemTemplate, layout);
    // Entries made before a failed copy stay in the list, so the next call still destroys them.
    if (!item) return;
    // Takes over the template's size and anchors; only the position is replaced below.
    item->rect = itemTemplate->rect;
    item->SetActive(true);
    // The remainder picks the column and the integer division the row. Index 5 with a cell height
    // of 40 lands in column 1, row 2, at y = -80; y is negative because rows run downwards.
    item->rect.anchoredPosition = {static_cast<float>(index % 2) * columnStep,
                                   -static_cast<float>(index / 2) * cell.y};
    if (engine::GameObject* name = item->FindChild("Txt_Name"))
      if (auto* t = name->GetComponent<engine::Text>()) t->text = DisplayTexts::StatName(stat);
    if (engine::GameObject* shown = item->FindChild("Txt_Value"))
      if (auto* t = shown->GetComponent<engine::Text>()) t->text = DisplayTexts::StatValue(stat, value);
    showingStatItems.push_back(item->ref());
    ++index;
  }
}

void PauseMenuView::UpdateBonusItems() {
  FillBonusRow({BonusItemsLayout.get(), BonusItemObj.get(), &showingBonusItems},
               HeldItems::CurrentBonuses());
}

}  // namespace dispeller
