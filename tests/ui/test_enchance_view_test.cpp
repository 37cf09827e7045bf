/*
 * Drives the enhancement tab of the home screen as a player would and compares its labels, buttons
 * and prices with the profile. The fixture opens the home screen, clicks the first tab and keeps
 * the view found beneath it. Tests then write a coin balance into the `Player` profile, step one
 * frame so that the screen picks it up, and buy through the button or through `BuyLevel` directly.
 * The last test checks the number formatting alone.
 */
#include "ui/test_enchance_view.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/gaming_event_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "profile/enchance.h"
#include "profile/player.h"
#include "ui/main_view.h"
#include "ui/ui_components.h"
#include "ui_test_world.h"

using namespace dispeller;

namespace {

// The home screen from the built assets, its enhancement tab selected, on a profile of its own.
class TestEnchanceViewTest : public UiTestWorld {
 protected:
  // The base set-up points the resource root at the temporary folder, so the switch to the built
  // assets has to follow it. The temporary folder still holds the profile.
  void SetUp() override {
    UiTestWorld::SetUp();
    RegisterUiComponents();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    Enchance::DropInstance();
    Player::OpenInstance(folder_.Path());
    auto* home = dynamic_cast<MainView*>(UIManager::Instance().OpenView("MainView", 40, {1}));
    ASSERT_NE(home, nullptr);
    home->TagButtons[0]->Click();
    view = home->gameObject()->GetComponentInChildren<TestEnchanceView>();
    ASSERT_NE(view, nullptr);
  }
  // Returns a reference into the view's own list, so labels read through it after a purchase are
  // the refreshed ones. An unknown name throws, which fails the test.
  EnchanceUIItem& Entry(const char* name) {
    for (EnchanceUIItem& item : view->EnchanceUIItems)
      if (item.EnchanceName == name) return item;
    throw std::runtime_error(std::string("no entry ") + name);
  }
  static void SetCoin(int32_t coin) { Player::Instance().playerInfo.Coin = coin; }

  TestEnchanceView* view = nullptr;
};

TEST_F(TestEnchanceViewTest, TheTabShowsEveryEnhancementInOrderWithLevelValueAndPrice) {
  ASSERT_EQ(view->EnchanceUIItems.size(), size_t{kEnchanceTypeCount});
  for (int i = 0; i < kEnchanceTypeCount; ++i) {
    const EnchanceUIItem& item = view->EnchanceUIItems[i];
    EXPECT_EQ(item.EnchanceName, EnchanceTypeName(static_cast<EnchanceType>(i)));
    EXPECT_TRUE(item.Img_Icon.IsValid() && item.btn_increase.IsValid() && item.txt_level.IsValid() &&
                item.txt_info.IsValid() && item.txt_IncreaseButton.IsValid())
        << item.EnchanceName;
    EXPECT_FALSE(item.btn_increase->interactable) << "no gold: " << item.EnchanceName;
  }
  EXPECT_TRUE(view->gameObject()->activeInHierarchy());
  EXPECT_EQ(Entry("Damage").txt_level->text, "0/5");
  EXPECT_EQ(Entry("Damage").txt_info->text, "+0 %");
  EXPECT_EQ(Entry("Damage").txt_IncreaseButton->text, "8000");
  EXPECT_EQ(Entry("Armor").txt_IncreaseButton->text, "14000");
  EXPECT_EQ(view->Txt_CoinNum->text, "0");
}

TEST_F(TestEnchanceViewTest, BuyingSpendsGoldOnceAffordableAndKeepsTheProfileInStep) {
  SetCoin(9000);
  Frames(1);  // the screen follows the new balance
  EXPECT_EQ(view->Txt_CoinNum->text, "9000");
  EnchanceUIItem& damage = Entry("Damage");
  ASSERT_TRUE(damage.btn_increase->interactable);
  damage.btn_increase->Click();
  EXPECT_EQ(Player::Instance().playerInfo.Coin, 1000);
  EXPECT_EQ(damage.txt_level->text, "1/5");
  // One purchase: 9000 - 8000 leaves 1000, and the second level costs 10000, so the button is
  // disabled again.
  EXPECT_EQ(damage.txt_info->text, "+0.2 %");
  EXPECT_EQ(damage.txt_IncreaseButton->text, "10000");
  EXPECT_FALSE(damage.btn_increase->interactable);
  EXPECT_TRUE(damage.Img_Icon->gameObject()->FindChild("LevelUpPart")->activeSelf());
  // The level is in the profile at once, so a save after the purchase holds both.
  EXPECT_EQ(Player::Instance().GetEnchanceLevels()[EnchanceType::Damage], 1);

  // Calling the handler goes round the disabled button.
  view->BuyLevel(0);  // the handler checks the price itself
  EXPECT_EQ(Player::Instance().playerInfo.Coin, 1000);
  EXPECT_EQ(Enchance::Instance().Enchances.at(EnchanceType::Damage).Level(), 1);
}

TEST_F(TestEnchanceViewTest, AMaxedEntryShowsMaxAndCannotBeBought) {
  SetCoin(100000);
  Frames(1);
  EnchanceUIItem& copy = Entry("Copy");  // maximum 1
  copy.btn_increase->Click();
  EXPECT_EQ(copy.txt_IncreaseButton->text, "MAX");
  EXPECT_EQ(copy.txt_level->text, "1/1");
  EXPECT_FALSE(copy.btn_increase->interactable);
  // 84000 coins are left, so only the reached maximum can refuse this second purchase.
  view->BuyLevel(11);
  EXPECT_EQ(Player::Instance().playerInfo.Coin, 100000 - 16000);
}

TEST(TestEnchanceViewText, ValuesShowInTheirShortestDecimalForm) {
  EXPECT_EQ(TestEnchanceView::ValueText(20.0f), "20");
  EXPECT_EQ(TestEnchanceView::ValueText(2.5f), "2.5");
  // 0.3f is stored as roughly 0.3000000119; the text must not show those extra digits.
  EXPECT_EQ(TestEnchanceView::ValueText(0.3f), "0.3");
  EXPECT_EQ(TestEnchanceView::ValueText(0.0f), "0");
}

}  // namespace
