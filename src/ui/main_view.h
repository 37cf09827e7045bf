#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/update_func_handle.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "profile/player.h"
#include "view/base_view.h"

namespace dispeller {

/// The home screen "MainView": chapter, coins and diamonds, the tab pages, the pulsing start
/// button and the reset button. Arguments: [chapter (int)] or [chapter, won (bool)].
class MainView : public BaseView {
 public:
  /// Starts a run of the given chapter (`GameManager::StartGame`); installed at boot. The start button logs an error and stays usable while it is empty.
  static inline std::function<void(int chapter)> StartGameHandler;

  engine::Ref<engine::Text> Txt_CoinNum;
  engine::Ref<engine::Text> Txt_DiamondNum;
  engine::Ref<engine::Button> Btn_Start;
  engine::Ref<engine::Button> Btn_Reset;
  engine::Ref<engine::Image> Img_ChapterIcon;
  engine::Ref<engine::Text> Txt_ChapterName;
  /// The tab pages, in the same order as `TagButtons`.
  std::vector<engine::Ref<engine::GameObject>> VisibleSceneObjects;
  std::vector<engine::Ref<engine::Button>> TagButtons;
  /// The layout the view is built from.
  static constexpr const char* kLayout = "UI/MainView";
  /// Row container and item template of the weapon list (children "Img_Icon", "Txt_Name", and
  /// the description, maximum level and evolution; see `FillSkillInfoItem`). The container
  /// scrolls inside its viewport.
  engine::Ref<engine::GameObject> SkillInfoLayout;
  engine::Ref<engine::GameObject> SkillInfoItem;
  /// Hint arrow towards the enhancements after a lost run.
  engine::Ref<engine::GameObject> DownArrow;
  /// The gear: opens the settings.
  engine::Ref<engine::Button> Btn_Settings;
  /// Arrows beside the chapter card: choose any unlocked chapter (1 to the profile's `Chapter`).
  engine::Ref<engine::Button> Btn_ChapterPrev;
  engine::Ref<engine::Button> Btn_ChapterNext;
  /// Shown while the profile has something to tell (restored from the backup, started anew,
  /// a failed save); hidden otherwise.
  engine::Ref<engine::Text> Txt_ProfileNotice;
  std::vector<engine::Ref<engine::GameObject>> skillInfoItems;
  int32_t chapter = 1;
  bool isVictoy = true;

  /// Base step, then the start button's pulse and the buttons.
  void Awake() override;
  void Open(const ParamArgs& args) override;
  /// Hides the view and destroys the weapon items.
  void Close() override;
  /// `UpdateUI` of the home screen when it is open (gold earned or spent shows at once).
  static void RefreshIfOpen();
  /// Coin and diamond texts and the profile's notice.
  void UpdateUI();
  /// The notice's text; empty for none.
  static std::string NoticeText(ProfileNotice notice);
  /// Chapter icon "ChapterIcon/Chapter_" + ((chapter − 1) mod 7 + 1) and "CHAPTER " + chapter.
  void SetChapterUI(int32_t chapterNumber);
  /// Rebuilds the weapon list: one row per weapon type, in enumeration order.
  void FillSkillInfo();
  /// The reset, once confirmed: every enhancement back to 0, chapter 1, the profile saved at once.
  void ResetProfile();
  /// Moves the chosen chapter by `step` within the unlocked ones and shows it.
  void ChangeChapter(int step);
  /// Highlights tab `key` and shows its page; out-of-range keys log errors.
  void SelectTag(int key);

  /// Scale of the start button at engine time `t`: from 1.05 down to 0.95 and back, every 4 s.
  static float PulseScale(double t);

 private:
  void OnStartClicked();

  /// The start button's pulse (update pass); it goes with the home screen.
  UpdateFuncHandle startPulse_;
};

}  // namespace dispeller
