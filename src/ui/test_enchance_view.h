#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// One entry of the enhancement screen, found under an entry object named as its enhancement.
struct EnchanceUIItem {
  std::string EnchanceName;
  engine::Ref<engine::Image> Img_Icon;
  /// "Button1": buys the next level. Its child "Text" shows the price, or "MAX".
  engine::Ref<engine::Button> btn_increase;
  /// "Button2": lowers the level without returning gold; optional in a layout.
  engine::Ref<engine::Button> btn_reduce;
  /// "Level": level "/" maximum.
  engine::Ref<engine::Text> txt_level;
  /// "Info": the current value.
  engine::Ref<engine::Text> txt_info;
  engine::Ref<engine::Text> txt_IncreaseButton;
};

/// The enhancement screen, a page of the home screen: every permanent enhancement with its level,
/// value and the price of its next level, a buy button per entry and the player's gold.
///
/// A buy button is clickable only while its entry is below the maximum and the profile holds the
/// price; the buy handler checks both again. A purchase raises the level, spends the gold, copies
/// the levels into the profile and saves it at once, plays the entry's "LevelUpPart" effect and
/// the sound "EnchanceLevelUp".
class TestEnchanceView : public BaseView {
 public:
  /// The entry objects in display order, each named as its `EnchanceType`.
  std::vector<engine::Ref<engine::GameObject>> EnchanceUIItemRoots;
  /// The player's gold; optional.
  engine::Ref<engine::Text> Txt_CoinNum;
  std::vector<EnchanceUIItem> EnchanceUIItems;

  /// Base step, then the entries are built, wired and refreshed.
  void Awake() override;
  /// Shows the view and refreshes every entry.
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Follows gold that changes while the screen is shown.
  void Update() override;

  /// Refreshes every entry and the gold label.
  void UpdateUILevelCost();
  /// The buy handler of entry `index` of `EnchanceUIItems`.
  void BuyLevel(size_t index);
  /// The lower handler of entry `index`: one level down, no gold back.
  void LowerLevel(size_t index);

  /// `Data` in its shortest decimal form ("20", "2.5", "0.3").
  static std::string ValueText(float value);

 private:
  void UpdateItem(EnchanceUIItem& item, int32_t coin);
  int32_t shownCoin_ = -1;
};

}  // namespace dispeller
