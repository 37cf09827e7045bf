#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/active_handle.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "ui/paused_clock_guard.h"
#include "view/base_view.h"

namespace dispeller {

/// The in-run HUD "GamingView": chapter progress with boss marks, boss warning, level, clock,
/// gold, experience bar, rows of weapons and passive items, and the pause button. No arguments.
///
/// The pause menu opens from the pause button, from the Escape key, the controller's Start or B,
/// and by itself when the window loses focus or a controller is removed; all but the button only
/// while the game clock runs (so never twice, never during the
/// chapter title, another pausing screen or after the run ended). In development builds
/// (`--debug`) the debug overlay `GameInfoView` that the layout holds is shown.
class GamingView : public BaseView {
 public:
  /// The template each boss mark is made from (a copy of the object `BossIcon`).
  static constexpr const char* kBossIconTemplate = "UI/Templates/BossIcon";
  static constexpr const char* kPauseMenuView = "PauseMenuView";
  static constexpr int kPauseMenuOrder = 50;
  /// The key that opens the pause menu (as SDL_GetKeyName writes it).
  static constexpr const char* kPauseKey = "Escape";
  /// The controller buttons that open it.
  static constexpr const char* kPadPauseKeys[] = {"Pad Start", "Pad B"};

  engine::Ref<engine::Button> Btn_Pause;
  /// Its width shows the progress (anchored at its left edge).
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Text> Txt_Progress;
  /// Hidden template of a boss mark, a child of the progress track.
  engine::Ref<engine::GameObject> BossIcon;
  engine::Ref<engine::Text> Txt_Level;
  engine::Ref<engine::Text> Txt_Time;
  engine::Ref<engine::Text> Txt_Coin;
  /// Its first child is the filled image of the experience.
  engine::Ref<engine::GameObject> ExpBar;
  /// The boss warning banner.
  engine::Ref<engine::CanvasGroup> BossIncoming;
  engine::Ref<engine::GameObject> SkillItemsLayout;
  engine::Ref<engine::GameObject> SkillItemObj;
  engine::Ref<engine::GameObject> BonusItemsLayout;
  engine::Ref<engine::GameObject> BonusItemObj;
  float progressBarMaxLength = 0;
  engine::Ref<engine::GameObject> progressBarRT;
  std::vector<engine::Ref<engine::GameObject>> showingSkillItems;
  std::vector<engine::Ref<engine::GameObject>> showingBonusItems;
  /// The banner's blinking (a timed scheduler entry); empty when it does not blink.
  ActiveHandle bossIncomingFunc;

  /// Base step; the bar's full width is taken from the layout and the bar emptied; the pause
  /// button wired; templates and the banner hidden; both item rows filled; the debug overlay
  /// shown only in development builds.
  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// The HUD is seen during play; arrows and the stick steer the hero, not a focus.
  bool TakesMenuFocus() const override { return false; }
  /// The paused-clock guard, then clock, level, gold and experience every frame (also while the
  /// game clock is paused), then the pause keys, the window focus and the controllers.
  void Update() override;

  /// Pauses the game clock and opens the pause menu (order 50, sliding down).
  static void OpenPauseMenu();
  /// Whether Escape or a focus loss may open the pause menu now: the game clock runs and the
  /// menu is not open.
  static bool CanPauseByItself();
  /// Fill of the experience bar: `curLevelExp` / `curLevelExpAll` within 0..1; full when the
  /// level has no span (past the end of the experience curve).
  static float ExpBarFill(int32_t curLevelExp, int32_t curLevelExpAll);

  /// `Txt_Progress` = ⌊progress × 100⌋ + "%"; the bar's width = full width × progress.
  void SetProgressBar(float progress);
  /// A boss mark at `progress` of the progress track.
  void CreateBossIconUI(float progress);
  /// Shows the banner blinking for 5 s of game time (restarting a blinking still running).
  void ShowBossIncoming();
  /// Rebuilds the weapon row: the level unless evolved, the evolution mark and star when evolved.
  void UpdateSkillItems();
  /// Rebuilds the passive-item row (items at level 0 are left out).
  void UpdateBonusItems();

 private:
  /// Runs the clock again when it stands still with no pausing view on screen.
  PausedClockGuard pauseGuard_;
};

}  // namespace dispeller
