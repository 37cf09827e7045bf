#include "ui/pause_menu_view.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "platform/engine/application.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "ui/confirm_view.h"
#include "ui/gaming_view.h"
#include "weapons/held_item_rows.h"

using namespace dispeller;
using engine::GameObject;

namespace {

// A run with its HUD on the built assets (0.25 s frames, clock running).
class PauseMenuTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    OpenHud();
    hud = dynamic_cast<GamingView*>(UIManager::Instance().GetView("GamingView"));
    ASSERT_NE(hud, nullptr);
  }

  static PauseMenuView* Menu() {
    return dynamic_cast<PauseMenuView*>(UIManager::Instance().GetView("PauseMenuView"));
  }
  static bool MenuShown() { return Menu() && Menu()->gameObject()->activeSelf(); }
  static long MenuOpenings() {
    const auto& opened = UIManager::Instance().openedViews;
    return std::count_if(opened.begin(), opened.end(),
                         [](const engine::Ref<BaseView>& v) { return v.get() == Menu(); });
  }
  static bool ClockRuns() { return TimeManager::Instance().updating; }
  static void StepUntilMenu(ViewAniState state) {
    for (int i = 0; i < 40 && !(Menu() && Menu()->viewAniState == state); ++i) Steps(1);
    ASSERT_TRUE(Menu() && Menu()->viewAniState == state);
  }
  /// Answers the question the home button asks.
  static void Answer(bool confirm) {
    auto* ask = dynamic_cast<ConfirmView*>(UIManager::Instance().GetView(ConfirmView::kViewName));
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(ask->gameObject()->activeSelf());
    (confirm ? ask->Btn_Confirm : ask->Btn_Cancel)->Click();
  }
  static void Resume() {
    Menu()->Btn_Resume->Click();
    StepUntilMenu(ViewAniState::close);
  }

  GamingView* hud = nullptr;
};

TEST_F(PauseMenuTest, PauseButtonFreezesTheBattleAndResumeSlidesTheMenuAwayAndRunsTheClock) {
  engine::LogCapture capture;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hud->Btn_Pause->Click();
    EXPECT_FALSE(ClockRuns());
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(Menu()->canvas->sortingOrder, 50);
    StepUntilMenu(ViewAniState::open);
    const float frozen = TimeManager::time;
    Steps(8);
    EXPECT_EQ(TimeManager::time, frozen);

    Menu()->Btn_Resume->Click();
    Menu()->Btn_Resume->Click();  // the closing menu takes no more input
    EXPECT_TRUE(ClockRuns());
    EXPECT_EQ(Menu()->viewAniState, ViewAniState::closing);
    StepUntilMenu(ViewAniState::close);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(MenuOpenings(), 0);
    Steps(1);
    EXPECT_GT(TimeManager::time, frozen);
  }
  const auto lines = capture.Texts();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.ends_with("新创建界面：PauseMenuView"); }),
      1);
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
}

TEST_F(PauseMenuTest, EscapeAndFocusLossOpenTheMenuOnceAndOnlyWhileTheClockRuns) {
  struct Trigger {
    const char* name;
    std::function<void(bool on)> set;
  };
  const Trigger triggers[] = {
      {"Escape", [](bool on) { engine::Input::PushKey(GamingView::kPauseKey, on); }},
      {"focus loss", [](bool on) { engine::Application::isFocused = !on; }},
  };
  for (const Trigger& t : triggers) {
    SCOPED_TRACE(t.name);
    // Paused by another screen (or the run is over): nothing opens.
    TimeManager::Instance().Pause();
    t.set(true);
    Steps(2);
    t.set(false);
    Steps(1);
    EXPECT_FALSE(MenuShown());
    TimeManager::Instance().Resume();

    t.set(true);
    Steps(1);
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(ClockRuns());
    Steps(6);  // still pressed, or still without focus: not a second opening
    t.set(false);
    engine::Input::PushKey(GamingView::kPauseKey, true);  // Escape again while the menu is up
    Steps(1);
    engine::Input::PushKey(GamingView::kPauseKey, false);
    EXPECT_EQ(MenuOpenings(), 1);

    Resume();
    EXPECT_TRUE(ClockRuns());
    Steps(4);
    EXPECT_FALSE(MenuShown());
  }
}

TEST_F(PauseMenuTest, HomeEndsTheRunOnceAndTheBattleStaysPausedBehindTheEndScreen) {
  Charactor* hero = PlaceHero();
  ASSERT_NE(hero, nullptr);
  std::vector<ParamArgs> overs;
  // What the game flow does on "GameOver": the end screen holds the clock.
  GamingEventManager::Instance().RegisterEvent("GameOver", [&](const ParamArgs& args) {
    overs.push_back(args);
    TimeManager::Instance().Pause("ChapterEndView");
  });
  hud->Btn_Pause->Click();
  StepUntilMenu(ViewAniState::open);
  const float frozen = TimeManager::time;

  // Home asks first; declining leaves the run as it was.
  Menu()->Btn_Home->Click();
  EXPECT_TRUE(overs.empty());
  Answer(false);
  EXPECT_TRUE(overs.empty());
  EXPECT_TRUE(MenuShown());
  Menu()->Btn_Home->Click();
  Answer(true);
  Menu()->Btn_Home->Click();
  ASSERT_EQ(overs.size(), 1u);
  ASSERT_EQ(overs[0].size(), 1u);
  EXPECT_FALSE(std::any_cast<bool>(overs[0][0]));
  EXPECT_TRUE(hero->isDeadly);
  EXPECT_FALSE(MenuShown());
  Steps(8);
  EXPECT_FALSE(ClockRuns());
  EXPECT_EQ(TimeManager::time, frozen);

  // Escape cannot reopen it over the end screen; a new opening makes home usable again.
  engine::Input::PushKey(GamingView::kPauseKey, true);
  Steps(1);
  EXPECT_FALSE(MenuShown());
  UIManager::Instance().OpenViewAni("PauseMenuView", 50, ViewAniType::ChainDown);
  EXPECT_TRUE(Menu()->Btn_Home->interactable);
}

TEST_F(PauseMenuTest, HomeWithoutAHeroStillEndsTheRun) {
  int overs = 0;
  GamingEventManager::Instance().RegisterEvent("GameOver", [&](const ParamArgs&) { ++overs; });
  hud->Btn_Pause->Click();
  StepUntilMenu(ViewAniState::open);
  engine::LogCapture capture;
  Menu()->Btn_Home->Click();
  Answer(true);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(capture.Errors().size(), 1u);
  EXPECT_FALSE(MenuShown());
}

TEST_F(PauseMenuTest, RowsShowEveryLevelMarkEvolutionWithoutStarAndWrap) {
  auto icon = engine::Resources::LoadSprite("UI/Icon/star");
  std::vector<HeldWeapon> weapons;
  for (int i = 0; i < 8; ++i) weapons.push_back({icon, i + 1, i == 2});
  HeldItems::Weapons = [&] { return weapons; };
  HeldItems::Bonuses = [&] { return std::vector<HeldBonus>{{icon, 0}, {icon, 0}}; };
  engine::LogCapture capture;
  hud->Btn_Pause->Click();
  PauseMenuView* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{});

  ASSERT_EQ(menu->showingSkillItems.size(), 8u);
  GameObject* evolved = menu->showingSkillItems[2].get();
  EXPECT_TRUE(evolved->FindChild("Txt_Level")->activeSelf());
  EXPECT_EQ(evolved->FindChild("Txt_Level")->GetComponent<engine::Text>()->text, "3");
  EXPECT_TRUE(evolved->FindChild("Img_Evolution")->activeSelf());
  EXPECT_FALSE(evolved->FindChild("EvolutionStar")->activeSelf());
  EXPECT_FALSE(menu->showingSkillItems[1]->FindChild("Img_Evolution")->activeSelf());

  // Seven to a line across the row; the eighth starts the next line.
  const engine::Vector2 size = menu->SkillItemObj->Size();
  const float width = menu->SkillItemsLayout->Size().x;
  EXPECT_LE(7 * size.x, width);
  EXPECT_GT(8 * size.x, width);
  const engine::Vector2 first = menu->showingSkillItems[0]->rect.anchoredPosition;
  const engine::Vector2 eighth = menu->showingSkillItems[7]->rect.anchoredPosition;
  EXPECT_FLOAT_EQ(eighth.x, first.x);
  EXPECT_LT(eighth.y, first.y - size.y);
  EXPECT_GT(menu->showingSkillItems[6]->rect.anchoredPosition.x, first.x + 5 * size.x);

  // No passive item taken: the row shows its hint instead.
  EXPECT_TRUE(menu->showingBonusItems.empty());
  EXPECT_TRUE(menu->BonusItemsLayout->FindChild("Txt_Empty")->activeSelf());
  EXPECT_FALSE(menu->SkillItemsLayout->FindChild("Txt_Empty")->activeSelf());
}

}  // namespace
