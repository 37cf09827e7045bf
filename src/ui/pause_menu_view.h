#pragma once
#include <vector>

#include "platform/engine/graphic.h"

#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The pause menu "PauseMenuView" (order 50, slides down): the held weapons and passive items,
/// a resume button and a home button. Opened by the HUD with the game clock already paused; no
/// arguments.
///
/// Resume slides the menu up and lets go of the clock. Home asks first ("ConfirmView"), then
/// ends the run: the hero dies ("GameOver" [false], which opens the end screen and holds the
/// clock) and the menu closes at once, so the battle stays frozen behind the end screen.
class PauseMenuView : public BaseView {
 public:

  engine::Ref<engine::Button> Btn_Resume;
  engine::Ref<engine::Button> Btn_Home;
  /// The gear: opens the settings above the menu.
  engine::Ref<engine::Button> Btn_Settings;
  /// The hero's health, "current / maximum".
  engine::Ref<engine::Text> Txt_Health;
  /// Container and hidden template ("Txt_Name", "Txt_Value") of the sixteen statistics.
  engine::Ref<engine::GameObject> StatsLayout;
  engine::Ref<engine::GameObject> StatItemObj;
  std::vector<engine::Ref<engine::GameObject>> showingStatItems;
  engine::Ref<engine::GameObject> SkillItemsLayout;
  engine::Ref<engine::GameObject> SkillItemObj;
  engine::Ref<engine::GameObject> BonusItemsLayout;
  engine::Ref<engine::GameObject> BonusItemObj;
  std::vector<engine::Ref<engine::GameObject>> showingSkillItems;
  std::vector<engine::Ref<engine::GameObject>> showingBonusItems;
  /// The opacity group on the root: the menu takes input only while it is open.
  engine::Ref<engine::CanvasGroup> inputGroup;

  /// Base step, then the two buttons; the item templates hidden.
  void Awake() override;
  /// Takes input again, shows the view, makes home clickable and fills both rows.
  void Open(const ParamArgs& args) override;
  /// Stops taking input and lets go of the game clock (which runs again unless another view,
  /// such as the end screen, still holds it).
  void Close() override;
  void OnCloseAniComplete() override;
  /// Back resumes, as the resume button does.
  void OnBack() override;
  void OnLanguageChanged() override { UpdateStats(); }

  /// The weapon row: the level always, the evolution mark when evolved.
  void UpdateSkillItems();
  void UpdateBonusItems();
  /// The hero's health and the sixteen statistics with their units, in two columns.
  void UpdateStats();

 private:
  void Resume();
  /// The home button: asks in "ConfirmView", then `GoHome`.
  void AskGoHome();
  void GoHome();
  void SetTakesInput(bool takesInput);
};

}  // namespace dispeller
