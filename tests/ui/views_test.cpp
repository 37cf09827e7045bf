/*
 * Opens the game's real screens through `UIManager` and checks what they show and how they react
 * to clicks, time and profile data. One test loads the layouts from the built assets and expects
 * no content errors; the others run on layouts copied into a temporary resource root. Behaviour
 * tests pass arguments to the opening call, press buttons or call view methods, then step frames
 * until a timed effect is due. Results are read from public fields of the views, from a recorded
 * callback or event, or from captured log lines.
 */
#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/map_view.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "profile/player.h"
#include "profile/statistics.h"
#include "ui/chapter_end_view.h"
#include "ui/chapter_view.h"
#include "ui/gaming_view.h"
#include "ui/main_view.h"
#include "ui/move_controll_view.h"
#include "ui/ui_components.h"
#include "ui_test_world.h"

using namespace dispeller;
using engine::GameObject;

namespace {

// The real layouts. The behaviour tests read them from the source tree, beside silent stand-ins
// for the sounds they play, so they do not depend on the generated content; the build check reads
// the built assets, where the generator puts pictures and sounds beside the copied layouts.
class ViewLayoutsTest : public UiTestWorld {
 protected:
  void SetUp() override {
    UiTestWorld::SetUp();
    RegisterUiComponents();
    // `copy` without an overwrite option throws when a target file exists. That cannot happen
    // here, because gtest builds a new fixture, and with it a new temporary folder, for each test.
    std::filesystem::copy(DISPELLER_SOURCE_DIR "/assets/UI", folder_.Path() / "UI",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(DISPELLER_SOURCE_DIR "/assets/Strings", folder_.Path() / "Strings",
                          std::filesystem::copy_options::recursive);
    for (const char* sound : {"ButtonClip", "ViewChain", "BattleBGM", "MainBGM", "BossIncoming"})
      Write(std::string("Audio/") + sound + ".wav", "silent");
    engine::Resources::SetRoot(folder_.Path());
    Player::OpenInstance(folder_.Path());
  }
  // Content that only the asset generator provides may be missing from a tree built without it;
  // everything else (unknown fields, broken references) is always an error.
  static std::vector<std::string> ContentErrors(const engine::LogCapture& capture) {
    // One generated picture serves as the sign that the generator has run. It is looked up under
    // the current resource root, so call this while the root is still the one the layouts were
    // loaded from.
    bool generated = engine::Resources::Exists("UI/Common/white");
    std::vector<std::string> errors;
    for (const std::string& e : capture.Errors())
      if (generated || e.find("Resource not found: picture") == std::string::npos) errors.push_back(e);
    return errors;
  }
  template <class T>
  static T* Find(BaseView* view, const char* name) {
    GameObject* o = view->gameObject()->FindDeep(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace

TEST_F(ViewLayoutsTest, EveryRunLayoutBuildsItsViewWithoutErrors) {
  engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
  // Each pair holds the layout name and the component class name. They differ for the joystick:
  // layout `MoveControllerView`, class `MoveControllView`.
  const std::pair<const char*, const char*> layouts[] = {
      {"MainView", "MainView"},     {"ChapterView", "ChapterView"},
      {"MapView", "MapView"},       {"MoveControllerView", "MoveControllView"},
      {"GamingView", "GamingView"}, {"ChapterEndView", "ChapterEndView"},
      {"ConfirmView", "ConfirmView"},
  };
  for (auto [name, className] : layouts) {
    // A capture per layout keeps the errors of one from being charged to the next.
    engine::LogCapture capture;
    GameObject* root = engine::Instantiate(std::string("UI/") + name);
    ASSERT_NE(root, nullptr) << name;
    auto* view = root->GetComponent<BaseView>();
    ASSERT_NE(view, nullptr) << name;
    EXPECT_NE(engine::ComponentRegistry::Find(className), nullptr);
    EXPECT_TRUE(view->canvas.IsValid()) << name;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages themselves.
    EXPECT_EQ(ContentErrors(capture), std::vector<std::string>{}) << name;
  }
}

TEST_F(ViewLayoutsTest, StartButtonStartsTheChapterSwitchesMusicAndClosesTheHomeScreenLater) {
  // The music is checked on this source, so the camera object has to exist before the button is
  // pressed.
  GameObject* uiCamera = GameObject::Create("UICamera");
  uiCamera->AddComponent<engine::Camera>();
  auto* music = uiCamera->AddComponent<engine::AudioSource>();
  std::vector<int> started;
  MainView::StartGameHandler = [&](int chapter) { started.push_back(chapter); };

  auto* home = dynamic_cast<MainView*>(UIManager::Instance().OpenView("MainView", 40, {3}));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Txt_ChapterName->text, "CHAPTER 3");
  engine::Button* start = home->Btn_Start.get();
  ASSERT_TRUE(start && start->interactable);
  const double pressedAt = engine::Time::time;
  start->Click();
  start->Click();  // no longer clickable
  // A single entry shows that the second click did not start the chapter again.
  EXPECT_EQ(started, std::vector<int>{3});
  ASSERT_TRUE(music->clip);
  EXPECT_EQ(music->clip->name, "Audio/BattleBGM");
  EXPECT_EQ(AudioManager::Instance().Audios.size(), 1u);  // "ButtonClip"

  // The change is seen only at the end of a frame, so a closing due after 1.5 s may show up to
  // 1/60 s late; 1e-6 absorbs rounding. If the screen never closed, `StepUntil` would give up
  // after 600 frames and the upper bound would fail.
  double closedAt = StepUntil([&] { return !home->gameObject()->activeSelf(); });
  EXPECT_GT(closedAt - pressedAt, 1.5);
  EXPECT_LE(closedAt - pressedAt, 1.5 + 1.0 / 60 + 1e-6);
  EXPECT_TRUE(UIManager::Instance().openedViews.empty());

  // Opened again for the next run: clickable again.
  UIManager::Instance().OpenView("MainView", 40, {3, true});
  // `start` still points at the button of the first opening. This works because closing only
  // deactivated the view and the second opening reuses it.
  EXPECT_TRUE(start->interactable);
  // The pulse stays between 0.95 and 1.05.
  EXPECT_GE(start->gameObject()->rect.localScale.x, 0.95f - 1e-4f);
  EXPECT_LE(start->gameObject()->rect.localScale.x, 1.05f + 1e-4f);
}

TEST_F(ViewLayoutsTest, StartButtonWithoutAGameFlowLogsAndStaysUsable) {
  auto* home = dynamic_cast<MainView*>(UIManager::Instance().OpenView("MainView", 40, {1}));
  ASSERT_NE(home, nullptr);
  // The capture starts after the screen is open, so only messages caused by the click can match.
  engine::LogCapture capture;
  home->Btn_Start->Click();
  EXPECT_TRUE(capture.Contains("开始游戏失败"));
  EXPECT_TRUE(home->Btn_Start->interactable);
  // 120 frames are 2 s, longer than the 1.5 s after which a successful start closes the screen.
  Frames(120);
  EXPECT_TRUE(home->gameObject()->activeSelf());
}

TEST_F(ViewLayoutsTest, HomeScreenHintArrowTabsAndPulse) {
  auto* home = dynamic_cast<MainView*>(UIManager::Instance().OpenView("MainView", 40, {2, false}));
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->DownArrow->activeSelf());  // the last run was lost
  // Tab 1 is the one shown on opening.
  EXPECT_TRUE(home->VisibleSceneObjects[1]->activeSelf());
  EXPECT_FALSE(home->VisibleSceneObjects[0]->activeSelf());

  struct Case {
    int key;
    int errors;
  };
  // There are three tabs, 0 to 2. The keys -1 and 3 lie just outside, log two errors apiece and
  // must not disturb the screen; key 2 is accepted silently. None of the three hides the arrow,
  // which goes away below when tab 0 is clicked.
  for (Case c : {Case{-1, 2}, Case{3, 2}, Case{2, 0}}) {
    engine::LogCapture capture;
    home->SelectTag(c.key);
    EXPECT_EQ(capture.Errors().size(), static_cast<size_t>(c.errors)) << c.key;
    EXPECT_TRUE(home->DownArrow->activeSelf()) << c.key;
  }
  EXPECT_TRUE(home->VisibleSceneObjects[2]->activeSelf());
  home->TagButtons[0]->Click();
  EXPECT_FALSE(home->DownArrow->activeSelf());  // seen the enhancements
  EXPECT_TRUE(home->VisibleSceneObjects[0]->activeSelf());
  EXPECT_FALSE(home->VisibleSceneObjects[2]->activeSelf());

  // Linear from 1.05 down to 0.95 over 2 s, then back up.
  const std::pair<double, float> pulse[] = {{0, 1.05f}, {1, 1.0f}, {2, 0.95f}, {3, 1.0f}, {3.5, 1.025f}, {4, 1.05f}};
  // A full cycle takes 4 s. At 3.5 s the scale is 1.5 s into the 2 s rise: 0.95 + 0.1 * 0.75 =
  // 1.025.
  for (auto [t, s] : pulse) EXPECT_NEAR(MainView::PulseScale(t), s, 1e-5f) << t;
}

TEST_F(ViewLayoutsTest, EndScreenOffersTheButtonsOfTheOutcomeAndEndsTheRunOnce) {
  struct Case {
    bool won, fakeDeath;
    bool showsContinue, showsHome, showsRebirth;
    const char* title;
  };
  // A run that is really over, won or lost, offers only the continue button. A fake death offers
  // home and rebirth instead, under the same title as a loss.
  const Case cases[] = {
      {true, false, true, false, false, "胜利"},
      {false, false, true, false, false, "失败"},
      {false, true, false, true, true, "失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won ? "won" : c.fakeDeath ? "fake death" : "lost");
    std::vector<ParamArgs> ends;
    // The handler registered in the previous round refers to that round's `ends`, which no longer
    // exists. Clearing the events first keeps it from being called.
    GamingEventManager::Instance().ClearEvents();
    GamingEventManager::Instance().RegisterEvent("GameEnd", [&](const ParamArgs& args) { ends.push_back(args); });
    Statistics::Instance().Gold = 42;
    auto* end = dynamic_cast<ChapterEndView*>(
        UIManager::Instance().OpenViewAni("ChapterEndView", 60, ViewAniType::Normal, {c.won, c.fakeDeath}));
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->Btn_Continue->gameObject()->activeSelf());
    // The wait for the buttons is counted from the moment the opening animation has finished, so
    // the frame counts below start here.
    StepUntil([&] { return end->viewAniState == ViewAniState::open; });
    EXPECT_EQ(end->titieText->text, c.title);
    EXPECT_EQ(end->StatisticItem_Coin->FindChild("Txt_Num")->GetComponent<engine::Text>()->text, "×42");
    Frames(88);  // the buttons come 1.5 s after the reveal started
    EXPECT_FALSE(end->Btn_Continue->gameObject()->activeSelf());
    // 88 frames are about 1.467 s, still short of 1.5 s; three more make 91 frames, about 1.517 s,
    // just past it.
    Frames(3);
    EXPECT_EQ(end->Btn_Continue->gameObject()->activeSelf(), c.showsContinue);
    EXPECT_EQ(end->Btn_Home->gameObject()->activeSelf(), c.showsHome);
    EXPECT_EQ(end->Btn_Rebirth->gameObject()->activeSelf(), c.showsRebirth);

    // Both buttons leave the run, so the same checks serve the three outcomes.
    engine::Button* leave = c.showsContinue ? end->Btn_Continue.get() : end->Btn_Home.get();
    leave->Click();
    leave->Click();
    // Two clicks must send one event, otherwise the run would be ended twice.
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(ends[0].size(), 2u);
    // The event carries two bools: the first is false in these three cases, the second tells
    // whether the run was won. `any_cast` throws if an argument has another type.
    EXPECT_FALSE(std::any_cast<bool>(ends[0][0]));
    EXPECT_EQ(std::any_cast<bool>(ends[0][1]), c.won);
    EXPECT_FALSE(end->gameObject()->activeSelf());
    // The next round needs a newly built view whose buttons are still hidden, not this one reused.
    UIManager::Instance().DestroyAllView();
    Statistics::OnGameEnd();
  }
}

TEST_F(ViewLayoutsTest, RunScreensShowChapterClockProgressAndJoystick) {
  auto* title = dynamic_cast<ChapterView*>(
      UIManager::Instance().OpenViewAni("ChapterView", 50, ViewAniType::FadeDark, {8}));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Txt_Title->text, "CHAPTER 8");
  EXPECT_EQ(title->Txt_SubTitle->text, "第 8 章");

  auto* map = dynamic_cast<MapView*>(UIManager::Instance().OpenView("MapView", 10, {9}));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->canvas->renderMode, engine::RenderMode::WorldSpace);
  // Chapters 1 and 8 share the first ground. From 8 on, the cases fit chapter - 7: 9 gives 2 and
  // 14 gives 7.
  for (auto [chapter, path] : {std::pair{1, "ChapterGround/Ground_1"}, std::pair{8, "ChapterGround/Ground_1"},
                               std::pair{9, "ChapterGround/Ground_2"}, std::pair{14, "ChapterGround/Ground_7"}})
    EXPECT_EQ(MapView::GroundPath(chapter), path);

  auto* hud = dynamic_cast<GamingView*>(UIManager::Instance().OpenView("GamingView", 25));
  ASSERT_NE(hud, nullptr);
  // 65.5 s is one minute and five seconds with the fraction dropped. The frame stepped below adds
  // too little to reach the next second.
  TimeManager::time = 65.5f;
  Statistics::Instance().Gold = 7;
  Frames(1);
  EXPECT_EQ(hud->Txt_Time->text, "01 : 05");
  EXPECT_EQ(hud->Txt_Coin->text, "7");
  EXPECT_EQ(hud->Txt_Progress->text, "0%");
  hud->SetProgressBar(0.257f);
  // The label cuts 25.7 down to 25 instead of rounding it to 26, while the bar keeps the exact
  // fraction of its full length.
  EXPECT_EQ(hud->Txt_Progress->text, "25%");
  EXPECT_NEAR(hud->progressBarRT->rect.sizeDelta.x, hud->progressBarMaxLength * 0.257f, 1e-3f);
  hud->CreateBossIconUI(0.5f);
  GameObject* track = hud->BossIcon->parent();
  // The new mark is expected as the last child of the track that holds `BossIcon`. Its x is the
  // given fraction of the track width, here half.
  GameObject* mark = track->GetChild(track->childCount() - 1);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_FLOAT_EQ(mark->rect.anchoredPosition.x, track->Size().x * 0.5f);

  auto* stick = dynamic_cast<MoveControllView*>(UIManager::Instance().OpenView("MoveControllerView", 20));
  ASSERT_NE(stick, nullptr);
  // The pad stays hidden after opening until `Show` is called.
  EXPECT_FALSE(stick->pad->activeSelf());
  stick->Show();
  stick->SetStartPosition({300, 500});
  stick->SetDirection({300, 0});
  EXPECT_TRUE(stick->startMove);
  // The dot moves about 106, less than the 300 passed in, and stays on the same axis.
  EXPECT_NEAR(stick->dot->rect.anchoredPosition.x, 106.07f, 0.01f);
  EXPECT_FLOAT_EQ(stick->dot->rect.anchoredPosition.y, 0);
  // `Hide` has to end the movement as well as hide the pad, so that no drag carries on unseen.
  stick->Hide();
  EXPECT_FALSE(stick->startMove);
  EXPECT_FALSE(stick->pad->activeSelf());
}
