#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The end-of-run screen "ChapterEndView": victory or defeat title, the run's figures revealed one
/// after the other, and the buttons to go on (continue, home) or to revive the hero after a
/// rewarded advert. Opened with `Normal`; arguments: [won (bool), fake death (bool)].
class ChapterEndView : public BaseView {
 public:
  /// Shows a rewarded advert for a placement and calls the reward once it was watched to the end
  /// (the services facade `SDK::showrv`); installed at boot.
  static inline std::function<void(const std::string& placement, std::function<void()> onReward)>
      ShowRewardedAdvert;
  /// Revives the running level's hero (`Charactor::Rebirth`); installed at boot.
  static inline std::function<void()> RebirthHero;

  /// The two titles: each an image with a child text "Text".
  engine::Ref<engine::GameObject> Img_Fail;
  engine::Ref<engine::GameObject> Img_Victory;
  engine::Ref<engine::GameObject> StatisticLayout;
  std::vector<engine::Ref<engine::GameObject>> StatisticItems;
  /// Each with the children "Img_Icon", "Txt_Name" and "Txt_Num".
  engine::Ref<engine::GameObject> StatisticItem_Coin;
  engine::Ref<engine::GameObject> StatisticItem_Kill;
  engine::Ref<engine::GameObject> StatisticItem_Time;
  engine::Ref<engine::GameObject> StatisticItem_Level;
  engine::Ref<engine::Button> Btn_Continue;
  engine::Ref<engine::Button> Btn_Home;
  engine::Ref<engine::Button> Btn_Rebirth;
  /// Image and text of the title in use.
  engine::Ref<engine::Image> titieImage;
  engine::Ref<engine::Text> titieText;
  bool isVictory = false;
  bool isFakeDeath = false;

  /// Base step, then the three buttons.
  void Awake() override;
  /// Stores the outcome and hides titles, figures and buttons until the open animation ends.
  void Open(const ParamArgs& args) override;
  /// Hides the view at once.
  void Close() override;
  /// Fills the title and the figures, then plays the reveal.
  void OnOpenAniComplete() override;

 private:
  void PrepareContents();
  void PlayReveal();
  void ShowButtons();
  /// Continue and home: the run ends ("GameEnd" [false, won]) and the screen closes.
  void EndRun(engine::Button& pressed);
  void AskRevival();
};

}  // namespace dispeller
