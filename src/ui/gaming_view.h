#pragma once
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "ui/base_view.h"

namespace dispeller {

/// The in-run HUD "GamingView": chapter progress with boss marks, boss warning, level, clock,
/// gold, experience bar, rows of weapons and passive items, and the pause button. No arguments.
class GamingView : public BaseView {
 public:
  /// The template each boss mark is made from (a copy of the object `BossIcon`).
  static constexpr const char* kBossIconTemplate = "UI/Templates/BossIcon";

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
  /// Scheduler key of the banner's blinking; empty when it does not blink.
  std::string bossIncomingFunc;

  /// Base step; the bar's full width is taken from the layout and the bar emptied; templates
  /// and the banner hidden.
  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Clock and gold, every frame (also while the game clock is paused).
  void Update() override;

  /// `Txt_Progress` = ⌊progress × 100⌋ + "%"; the bar's width = full width × progress.
  void SetProgressBar(float progress);
  /// A boss mark at `progress` of the progress track.
  void CreateBossIconUI(float progress);
  /// Shows the banner blinking for 5 s of game time (restarting a blinking still running).
  void ShowBossIncoming();
};

}  // namespace dispeller
