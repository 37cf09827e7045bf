/*
 * Drives the in-run HUD through whole 0.25 s frames and reads back the texts, images and objects
 * it shows. The fixtures open the HUD on a prepared battlefield; each test then sets shared
 * singletons such as the clock, the hero and the statistics, steps, and compares. Expected times
 * are therefore sums of quarter seconds, and whether a step moves game time depends on who holds
 * the clock. The second fixture opens the same HUD as a development build, which has to be
 * configured before the view is created.
 */
#include "ui/gaming_view.h"

#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "battlefield/player_property.h"
#include "data/calculate_center.h"
#include "frame/active_manager.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "profile/statistics.h"
#include "ui/game_info_view.h"
#include "weapons/held_item_rows.h"

using namespace dispeller;
using engine::GameObject;

namespace {

// The HUD of a run on the built assets, over the battlefield fixture (0.25 s frames, clock
// running).
class GamingViewTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    OpenHud();
    hud = dynamic_cast<GamingView*>(UIManager::Instance().GetView("GamingView"));
    ASSERT_NE(hud, nullptr);
  }

  // Gives null for an empty reference as well as for a missing child, so the helpers below report
  // a plain mismatch instead of crashing.
  static GameObject* Child(const engine::Ref<GameObject>& item, const char* name) {
    return item ? item->FindChild(name) : nullptr;
  }
  static std::string LevelText(const engine::Ref<GameObject>& item) {
    GameObject* level = Child(item, "Txt_Level");
    return level ? level->GetComponent<engine::Text>()->text : "";
  }
  // Looks at the whole hierarchy: a child that is itself active still counts as hidden when its
  // item is inactive.
  static bool Shown(const engine::Ref<GameObject>& item, const char* name) {
    GameObject* child = Child(item, name);
    return child && child->activeInHierarchy();
  }
  float BannerAlpha() const { return hud->BossIncoming->alpha; }
  bool BannerShown() const { return hud->BossIncoming->gameObject()->activeSelf(); }

  GamingView* hud = nullptr;
};

TEST_F(GamingViewTest, ShowsClockLevelGoldAndExperienceEveryFrame) {
  TimeManager::time = 65.5f;
  PlayerProperty& hero = PlayerProperty::Instance();
  // Level 3 runs from the total for 2 to the total for 3, so the bar measures experience from the
  // first of these, not from zero.
  const int32_t start = CalculateCenter::Instance().GetLevelUpExp(2);
  const int32_t span = CalculateCenter::Instance().GetLevelUpExp(3) - start;
  ASSERT_GT(span, 0);
  hero.Level = 3;
  hero.Experence = start + span / 4;
  Statistics::Instance().Gold = 42;
  Steps(1);
  engine::Image* fill = hud->ExpBar->GetChild(0)->GetComponent<engine::Image>();
  EXPECT_EQ(hud->Txt_Time->text, "01 : 05");
  EXPECT_EQ(hud->Txt_Level->text, "3");
  EXPECT_EQ(hud->Txt_Coin->text, "42");
  // The quarter is cut to a whole number when the experience is set, so the expectation repeats
  // the integer division: a span of 10 gives 2 / 10, not 0.25.
  EXPECT_NEAR(fill->fillAmount(), static_cast<float>(span / 4) / static_cast<float>(span), 1e-6f);

  // Past the end of the experience curve the level has no span: the bar stays full.
  hero.Level = 100000;
  ASSERT_EQ(hero.CurLevelExpAll(), 0);
  Statistics::Instance().Gold = 43;
  Steps(1);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  EXPECT_EQ(hud->Txt_Coin->text, "43");

  // The fill is clamped to 0..1: 120 of 80 would be 1.5 and gives 1, and -5 gives 0. A span of
  // zero or less gives a full bar without dividing.
  struct Case {
    int32_t cur, all;
    float fill;
  };
  for (Case c : {Case{0, 80, 0}, Case{20, 80, 0.25f}, Case{120, 80, 1}, Case{-5, 80, 0},
                 Case{7, 0, 1}, Case{7, -3, 1}})
    EXPECT_FLOAT_EQ(GamingView::ExpBarFill(c.cur, c.all), c.fill) << c.cur << "/" << c.all;
}

TEST_F(GamingViewTest, AClockHeldWithNoPausingViewOnScreenRunsAgainAfterThreeSeconds) {
  TimeManager& clock = TimeManager::Instance();
  // Held by a view that is on screen: the battle waits as long as the player does.
  GameObject* chest = GameObject::Create("OpenChestView");
  clock.Pause("OpenChestView");
  // Ten seconds, well past the three the guard allows, yet the hold stays because its view is
  // active.
  Steps(40);
  EXPECT_FALSE(clock.updating);

  // The view went without letting go (or nobody holds the clock at all): after three seconds
  // of engine time the guard says so and the battle goes on.
  engine::LogCapture capture;
  chest->SetActive(false);
  Steps(12);  // the first step notes the start, eleven more make 2.75 s
  EXPECT_FALSE(clock.updating);
  // This step completes the three seconds: 2.75 + 0.25.
  Steps(1);
  EXPECT_TRUE(clock.updating);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("没有暂停界面打开，恢复游戏；暂停者： OpenChestView"),
            std::string::npos);
  // The guard drops the forgotten hold as well, so it cannot keep the clock stopped later.
  EXPECT_TRUE(clock.PauseHolders().empty());
}

TEST_F(GamingViewTest, BossMarksSitAtTheirProgressAlongTheTrack) {
  GameObject* track = hud->BossIcon->parent();
  // The track already has children, among them the hidden template icon, so the new marks are
  // found from this index on.
  const int before = track->childCount();
  MonsterGenerate::Instance().InitBossCreateItems(2, 300);  // chapter 1: bosses at 1/3 and 2/3
  ASSERT_EQ(track->childCount(), before + 2);
  const float progress[] = {1 / 3.0f, 2 / 3.0f};
  for (int i = 0; i < 2; ++i) {
    GameObject* mark = track->GetChild(before + i);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FLOAT_EQ(mark->rect.anchoredPosition.x, track->Size().x * progress[i]);
    EXPECT_FLOAT_EQ(mark->rect.anchoredPosition.y, 0);
  }
  EXPECT_FALSE(hud->BossIcon->activeSelf());
}

TEST_F(GamingViewTest, BossWarningBlinksOnTheGameClockFiveSecondsFromItsLatestStart) {
  hud->ShowBossIncoming();
  EXPECT_TRUE(BannerShown());
  // 1 − |((t − start) mod 1) − 0.5| at t − start = 0.25, 0.5, 0.75, 1.
  for (float alpha : {0.75f, 1.0f, 0.75f, 0.5f}) {
    Steps(1);
    EXPECT_FLOAT_EQ(BannerAlpha(), alpha);
  }
  TimeManager::Instance().Pause();
  Steps(1);  // the clock stops at the next scheduler pass
  const float frozen = BannerAlpha();
  Steps(6);
  EXPECT_FLOAT_EQ(BannerAlpha(), frozen);
  TimeManager::Instance().Resume();
  // Four steps before the pause, the one in which it takes effect and these three make eight
  // quarters.
  Steps(3);  // 2 s of game time since the first start

  const std::string first = hud->bossIncomingFunc.key();
  hud->ShowBossIncoming();
  EXPECT_NE(hud->bossIncomingFunc.key(), first);
  // The first blink must be gone from the scheduler, or its own five seconds would run out in the
  // middle of the second warning and hide the banner.
  EXPECT_EQ(ActiveManager::Instance()->GetActive(first), nullptr);
  EXPECT_TRUE(BannerShown());
  Steps(1);
  EXPECT_FLOAT_EQ(BannerAlpha(), 0.75f);  // restarted
  Steps(18);                              // 4.75 s after the new start (6.75 s after the first)
  EXPECT_TRUE(BannerShown());
  // Ends at 5.25 s after the new start, just past the limit; the empty key then shows that nothing
  // is left scheduled.
  Steps(2);
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(hud->bossIncomingFunc.key().empty());
}

TEST_F(GamingViewTest, ItemRowsShowLevelsEvolutionAndSkipPassiveItemsNotTaken) {
  EXPECT_TRUE(hud->showingSkillItems.empty());  // nothing held before the managers say so
  auto knife = engine::Resources::LoadSprite("UI/Icon/coin");
  auto axe = engine::Resources::LoadSprite("UI/Icon/skull");
  std::vector<HeldWeapon> weapons = {{knife, 4, false}, {axe, 8, true}};
  // Captures the list by reference, so removing a weapon further down changes what the next update
  // reads.
  HeldItems::Weapons = [&] { return weapons; };
  // The untaken entries, at level 0, stand on both sides of the taken one, so skipping them must
  // not shift or end the row.
  HeldItems::Bonuses = [&] { return std::vector<HeldBonus>{{knife, 0}, {axe, 3}, {knife, 0}}; };

  engine::LogCapture capture;
  hud->UpdateSkillItems();
  hud->UpdateBonusItems();
  EXPECT_TRUE(capture.Contains("EquipmentItems : 2"));
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
  ASSERT_EQ(hud->showingSkillItems.size(), 2u);
  const auto& plain = hud->showingSkillItems[0];
  const auto& evolved = hud->showingSkillItems[1];
  EXPECT_EQ(plain->parent(), hud->SkillItemsLayout.get());
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_EQ(Child(plain, "Img_Icon")->GetComponent<engine::Image>()->sprite, knife);
  EXPECT_TRUE(Shown(plain, "Txt_Level"));
  EXPECT_EQ(LevelText(plain), "4");
  EXPECT_FALSE(Shown(plain, "Img_Evolution"));
  EXPECT_FALSE(Shown(plain, "EvolutionStar"));
  // An evolved weapon shows its evolution marks in place of the level, even though it has one (8).
  EXPECT_FALSE(Shown(evolved, "Txt_Level"));
  EXPECT_TRUE(Shown(evolved, "Img_Evolution"));
  EXPECT_TRUE(Shown(evolved, "EvolutionStar"));
  ASSERT_EQ(hud->showingBonusItems.size(), 1u);
  EXPECT_EQ(LevelText(hud->showingBonusItems[0]), "3");
  EXPECT_EQ(Child(hud->showingBonusItems[0], "Img_Icon")->GetComponent<engine::Image>()->sprite,
            axe);

  // Rebuilt from scratch: the old items are gone.
  weapons.pop_back();
  // Held across the rebuild to prove that the old object is destroyed, not merely dropped from the
  // list.
  engine::Ref<GameObject> old = hud->showingSkillItems[1];
  hud->UpdateSkillItems();
  EXPECT_EQ(hud->showingSkillItems.size(), 1u);
  EXPECT_FALSE(old.IsValid());
  EXPECT_FALSE(hud->SkillItemObj->activeSelf());
}

class GameInfoViewTest : public GamingViewTest {
 protected:
  // Calls the battlefield's set-up directly, passing over GamingViewTest's, because that one would
  // open the HUD before the development flag is set.
  void SetUp() override {
    // Static, so the folder outlives the single test while the device settings still point to it.
    static testing_support::TempFolder data;
    std::string error;
    BattlefieldSceneWorld::SetUp();
    platform::DeviceInfo::Configure({data.Path(), "", true}, error);
    OpenHud();
    hud = dynamic_cast<GamingView*>(UIManager::Instance().GetView("GamingView"));
    ASSERT_NE(hud, nullptr);
    info = hud->gameObject()->GetComponentInChildren<GameInfoView>(true);
    ASSERT_NE(info, nullptr);
  }
  void TearDown() override {
    GamingViewTest::TearDown();
    // Later suites expect the ordinary build.
    static testing_support::TempFolder data;
    std::string error;
    platform::DeviceInfo::Configure({data.Path(), "", false}, error);
  }
  GameInfoView* info = nullptr;
};

TEST_F(GameInfoViewTest, OverlayOnlyInDevelopmentBuilds) {
  EXPECT_TRUE(info->gameObject()->activeInHierarchy());
  // The open HUD was built with the overlay on; it has to be destroyed so that the next opening
  // builds one under the new setting.
  UIManager::Instance().DestroyAllView();
  static testing_support::TempFolder data;
  std::string error;
  ASSERT_TRUE(platform::DeviceInfo::Configure({data.Path(), "", false}, error)) << error;
  engine::LogCapture capture;
  OpenHud();
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
  auto* plain = dynamic_cast<GamingView*>(UIManager::Instance().GetView("GamingView"));
  ASSERT_NE(plain, nullptr);
  // The argument includes inactive objects: the overlay still exists in an ordinary build and is
  // only switched off.
  auto* hidden = plain->gameObject()->GetComponentInChildren<GameInfoView>(true);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
}

TEST_F(GameInfoViewTest, CountsClocksAndTogglesThePause) {
  PlaceHero();
  PlaceMonster({400, 0});
  PlaceMonster({-400, 0});
  // Three steps add 0.75 s and give 66 s, shown as minutes, seconds and thousandths.
  TimeManager::time = 65.25f;
  Steps(3);  // more than 0.5 s of engine time: the slow texts refresh
  EXPECT_EQ(info->Txt_monsterCont->text, "2");
  EXPECT_EQ(info->Txt_expPointCount->text, "0");
  EXPECT_EQ(info->Txt_time->text, "1 : 06.000");
  EXPECT_EQ(info->Txt_FPS->text, "FPS 4.0");  // 1 / 0.25 s of game time
  EXPECT_EQ(info->Txt_ActiveString->text, ActiveManager::Instance()->GetAllActives());
  EXPECT_NE(info->Txt_ActiveString->text, "");

  engine::Button* toggle = info->Btn_Pause.get();
  engine::Text* label = toggle->gameObject()->GetComponentInChildren<engine::Text>();
  engine::Image* look = toggle->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(label->text, "暂停");
  toggle->Click();
  EXPECT_FALSE(TimeManager::Instance().updating);
  EXPECT_EQ(label->text, "继续");
  EXPECT_EQ(look->color, GameInfoView::kPausedColor);
  Steps(3);
  EXPECT_EQ(info->Txt_time->text, "1 : 06.000");
  EXPECT_EQ(info->Txt_FPS->text, "FPS ∞");  // a paused clock has a zero frame delta
  // Five seconds, longer than the guard's three.
  Steps(20);  // the overlay holds the clock: the guard leaves a developer's pause alone
  EXPECT_FALSE(TimeManager::Instance().updating);
  toggle->Click();
  EXPECT_TRUE(TimeManager::Instance().updating);
  EXPECT_EQ(label->text, "暂停");
  EXPECT_EQ(look->color, GameInfoView::kRunningColor);
  Steps(1);
  EXPECT_EQ(info->Txt_time->text, "1 : 06.250");
}

}  // namespace
