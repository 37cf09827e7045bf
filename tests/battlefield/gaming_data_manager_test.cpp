#include "battlefield/gaming_data_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/layer_wiring.h"
#include "battlefield/player_property.h"
#include "data/calculate_center.h"
#include "frame/frame_world.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/tween_manager.h"
#include "profile/statistics.h"
#include "view/ui_manager.h"

using namespace dispeller;

namespace {

// Stands in for the level-up choice: records that it was opened.
class ChoiceProbeView : public BaseView {
 public:
  static inline int opened = 0;
  void Open(const ParamArgs&) override {
    ++opened;
    gameObject()->SetActive(true);
  }
  void Close() override {}
};

constexpr const char* kChoiceLayout = R"({
  "name": "SelectSkillView",
  "components": [{"type": "Canvas"}, {"type": "ChoiceProbeView"}],
  "children": [
    {"name": "DarkBackground", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
    {"name": "Fitter", "rect": {"size": [800, 600]}}
  ]})";

/// A running game clock and scheduler, an empty resource root, the curve [0, 10, 25], and a
/// fresh run manager with no battlefield hooks.
class GamingDataManagerTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    dispeller::WireLayers();  // the hooks between the layers, as the boot installs them
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<ChoiceProbeView>("ChoiceProbeView");
    ChoiceProbeView::opened = 0;
    engine::Resources::SetRoot(folder_.Path());
    // Indexed by level: level 1 ends at 10 experience in total, level 2 at 25. Levels past the end
    // keep using 25.
    CalculateCenter::Instance().LevelUpConfig = {0, 10, 25};
    MakeRegistry();
    MakeScheduler()->StartUpdate();
  }
  /// Between the cases of one test: the run's experience, statistics and figures.
  static void ResetRun() {
    // Asking first avoids building a manager just to end it. OnGameEnd drops the instance, so the
    // next gdm() builds one with a new listener.
    if (GamingDataManager::HasInstance()) GamingDataManager::Instance().OnGameEnd();
    PlayerProperty::Instance().OnGameEnd();
    Statistics::OnGameEnd();
  }
  void WriteChoiceLayout() {
    Write("UI/SelectSkillView.json", kChoiceLayout);
    Write("Audio/ViewChain.wav", "silent");  // the chain animation's sound
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = folder_.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Records the arguments of every "LevelUp" sent.
  void WatchLevelUps() {
    GamingEventManager::Instance().RegisterEvent("LevelUp", [this](const ParamArgs& args) {
      sent.push_back({ParamArg<int32_t>(args, 0, -1, "LevelUp"), ParamArg<int32_t>(args, 1, -1, "LevelUp")});
    });
  }
  static GamingDataManager& gdm() { return GamingDataManager::Instance(); }
  static PlayerProperty& props() { return PlayerProperty::Instance(); }
  static bool ClockRuns() { return TimeManager::Instance().updating; }

  // Each pair is the level before the raise and the experience beyond that level's threshold: 12
  // at level 1 gives (1, 2).
  std::vector<std::pair<int32_t, int32_t>> sent;

 private:
  testing_support::TempFolder folder_;
};

}  // namespace

TEST_F(GamingDataManagerTest, LevelUpRaisesTheHeroAndOpensTheChoiceOneGameSecondLater) {
  WriteChoiceLayout();
  std::vector<float> maxHPRises;
  int effects = 0;
  GamingDataManager::SetHeroHooks([&](float amount) { maxHPRises.push_back(amount); },
                                  [&] { ++effects; });
  gdm();  // the run manager registers first, as in a run
  WatchLevelUps();
  // One short of the threshold of 10; adding 3 makes 12, a surplus of 2. Experience is a running
  // total and is not reduced by the level-up.
  props().Experence = 9;
  engine::LogCapture capture;

  gdm().AddExperence(3);
  EXPECT_EQ(props().Experence, 12);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(1, 2));
  EXPECT_EQ(props().Level, 2);
  EXPECT_EQ(maxHPRises, std::vector<float>{5});
  EXPECT_EQ(effects, 1);
  EXPECT_TRUE(capture.Contains("↑ 升级：Lv.2 ！"));

  Steps(3);  // 0.75 s of game time
  EXPECT_EQ(ChoiceProbeView::opened, 0);
  EXPECT_TRUE(ClockRuns());
  Steps(2);
  EXPECT_EQ(ChoiceProbeView::opened, 1);
  EXPECT_FALSE(ClockRuns());
  BaseView* view = UIManager::Instance().GetView("SelectSkillView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->canvas->sortingOrder, 40);
  for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
}

TEST_F(GamingDataManagerTest, TheChoiceDelayDoesNotRunWhileTheGameIsPaused) {
  WriteChoiceLayout();
  gdm().AddExperence(10);
  TimeManager::Instance().Pause();
  Steps(20);
  EXPECT_EQ(ChoiceProbeView::opened, 0);
  TimeManager::Instance().Resume();
  Steps(6);
  EXPECT_EQ(ChoiceProbeView::opened, 1);
}

TEST_F(GamingDataManagerTest, ChoicesDueTogetherAreShownInTurnAndOnlyTheLastLetsGoOfTheClock) {
  WriteChoiceLayout();
  // Reaching 10 exactly is enough for level 2; the next call brings the total to 30, past 25, for
  // level 3.
  gdm().AddExperence(10);
  gdm().AddExperence(20);  // two levels in one pass: both choices fall due together
  Steps(5);
  EXPECT_EQ(ChoiceProbeView::opened, 1);
  EXPECT_EQ(gdm().WaitingChoices(), 1);
  EXPECT_FALSE(ClockRuns());

  // A chest picked up in the same pass holds the clock too.
  TimeManager::Instance().Pause("OpenChestView");
  gdm().OnChoiceTaken();
  EXPECT_EQ(ChoiceProbeView::opened, 2);
  EXPECT_EQ(gdm().WaitingChoices(), 0);
  Steps(2);
  EXPECT_FALSE(ClockRuns());
  // Holds on the clock are kept by name: this releases the one for the choices, while
  // "OpenChestView" still has its own.
  gdm().OnChoiceTaken();
  EXPECT_FALSE(ClockRuns());  // the chest is still open
  TimeManager::Instance().Resume("OpenChestView");
  EXPECT_TRUE(ClockRuns());
}

TEST_F(GamingDataManagerTest, AMissingChoiceViewLogsAndLetsTheGameGoOn) {
  engine::LogCapture capture;
  // No layout was written, so loading fails after the delay. A hold taken for a view that never
  // opens would stay, as no choice could be made to release it.
  gdm().AddExperence(10);  // no hero hooks either: both are skipped
  EXPECT_EQ(props().Level, 2);
  Steps(6);
  EXPECT_TRUE(capture.Contains("SelectSkillView"));
  EXPECT_FALSE(capture.Errors().empty());
  EXPECT_TRUE(ClockRuns());
  const float before = TimeManager::time;
  Steps(2);
  EXPECT_GT(TimeManager::time, before);
}

TEST_F(GamingDataManagerTest, OneCallRaisesAtMostOneLevel) {
  struct Case {
    const char* name;
    int32_t level, experence;
    std::vector<int32_t> pickups;
    int32_t wantLevel, wantExperence;
    size_t wantSent;
  };
  // With {40, 1}, 40 passes both 10 and 25 but yields only level 2; the next pickup makes 41,
  // still over 25, and yields level 3. At level 5 the last threshold, 25, applies, so 101 and 102
  // each raise one level.
  const std::vector<Case> cases = {
      {"below the threshold", 1, 0, {9}, 1, 9, 0},
      {"a pickup covering two steps", 1, 0, {40}, 2, 40, 1},
      {"the next pickup raises the owed level", 1, 0, {40, 1}, 3, 41, 2},
      {"past the curve every pickup raises", 5, 100, {1, 1}, 7, 102, 2},
  };
  // Registered once for all cases; registering inside the loop would record each event several
  // times.
  WatchLevelUps();
  for (const Case& c : cases) {
    ResetRun();
    sent.clear();
    props().Level = c.level;
    props().Experence = c.experence;
    for (int32_t exp : c.pickups) gdm().AddExperence(exp);
    EXPECT_EQ(props().Level, c.wantLevel) << c.name;
    EXPECT_EQ(props().Experence, c.wantExperence) << c.name;
    EXPECT_EQ(sent.size(), c.wantSent) << c.name;
  }
}

TEST_F(GamingDataManagerTest, CharactorLevelUpAddsOnlyWhatIsMissingAndNeverTakesExperience) {
  struct Case {
    int32_t level, experence;
    int32_t wantExperence;
    std::pair<int32_t, int32_t> wantSent;
  };
  // The second number sent is experience minus threshold after the top-up: 12 + 13 − 25 = 0, 40 −
  // 25 = 15, and at level 5 with the last threshold 30 − 25 = 5.
  const Case cases[] = {
      {2, 12, 25, {2, 0}},   // 13 missing, added
      {2, 40, 40, {2, 15}},  // already over the threshold: nothing added, still one level
      {5, 30, 30, {5, 5}},   // past the curve
  };
  WatchLevelUps();
  for (const Case& c : cases) {
    ResetRun();
    sent.clear();
    props().Level = c.level;
    props().Experence = c.experence;
    gdm().CharactorLevelUp();
    EXPECT_EQ(props().Experence, c.wantExperence) << "level " << c.level;
    EXPECT_EQ(props().Level, c.level + 1) << "level " << c.level;
    ASSERT_EQ(sent.size(), 1u) << "level " << c.level;
    EXPECT_EQ(sent[0], c.wantSent) << "level " << c.level;
  }
}

TEST_F(GamingDataManagerTest, GoldIsRaisedByTheGoldStatisticAndRoundedUp) {
  float extraGold = 0;
  PlayerProperty::SetBonusSource(
      [&](const std::string& name) { return name == "Gold" ? extraGold : 0.0f; });
  struct Case {
    float extraGold;
    int32_t gold, want;
  };
  // Gold is multiplied by (100 + bonus) / 100 and rounded up: 500 at 15 is 575. In the fourth
  // case, plainly rounding up 1003.0000001 would give 1004, so float noise must not reach the
  // rounding.
  const Case cases[] = {
      {15, 500, 575},
      {10, 500, 550},
      {3, 7, 8},               // ⌈7.21⌉
      {0.1f * 3, 1000, 1003},  // 0.3 held as a float reads 0.3000000119
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    extraGold = c.extraGold;
    Statistics::OnGameEnd();
    EXPECT_EQ(gdm().TrueGold(c.gold), c.want) << c.extraGold << " " << c.gold;
    // TrueGold only calculates; AddGold is what changes the statistic.
    EXPECT_EQ(Statistics::Instance().Gold, 0);
    EXPECT_EQ(gdm().AddGold(c.gold), c.want);
    EXPECT_EQ(Statistics::Instance().Gold, c.want);
  }
  extraGold = 50;
  // A 50 % bonus is in force, yet AddGoldTrue banks 7 as given. The statistic stood at 0 because
  // the last case added nothing after its reset.
  EXPECT_EQ(gdm().AddGoldTrue(7), 7);
  EXPECT_EQ(Statistics::Instance().Gold, 0 + 7);
  EXPECT_EQ(props().GamingGold(), 7);
}

TEST_F(GamingDataManagerTest, ForwardedStatisticsReachTheFormulas) {
  float armor = 0;
  PlayerProperty::SetBonusSource([&](const std::string& name) {
    if (name == "Armor") return armor;
    if (name == "Damage") return 40.0f;
    if (name == "Copy") return 2.0f;
    return 0.0f;
  });
  // Armor is rounded up to a whole number: 0.1 gives 1 and 1.5 gives 2, while 0.1f * 10 must stay
  // 1 and not become 2.
  const std::pair<float, int32_t> armorCases[] = {
      {0, 0}, {0.1f, 1}, {1, 1}, {1.5f, 2}, {0.1f * 10, 1}};
  for (auto [value, want] : armorCases) {
    armor = value;
    EXPECT_EQ(gdm().Armor(), want) << value;
  }
  props().MagnentBuff = 50;
  EXPECT_FLOAT_EQ(gdm().MagnentBuff(), 50);
  EXPECT_FLOAT_EQ(gdm().ExtraDamage(), 40);
  HeroStatistics stats = CalculateCenter::CurrentStatistics();
  EXPECT_FLOAT_EQ(stats.ExtraDamage, 40);
  EXPECT_EQ(stats.Copy, 2);
}

TEST_F(GamingDataManagerTest, BattlefieldCountsReadZeroUntilInstalled) {
  EXPECT_EQ(gdm().MonsterCont(), 0);
  EXPECT_EQ(gdm().ExpPointCont(), 0);
  GamingDataManager::SetBattlefieldCounts([] { return 12; }, [] { return 4; });
  EXPECT_EQ(gdm().MonsterCont(), 12);
  EXPECT_EQ(gdm().ExpPointCont(), 4);
}

TEST_F(GamingDataManagerTest, EachRunRegistersExactlyOneListener) {
  gdm();
  EXPECT_TRUE(gdm().levelUplistener.IsListening());
  gdm().OnGameEnd();
  EXPECT_FALSE(GamingDataManager::HasInstance());
  // SendEvent returns how many listeners it reached. With the manager gone nobody raises the
  // level, so it stays at 1.
  EXPECT_EQ(GamingEventManager::Instance().SendEvent("LevelUp", {1, 0}), 0);
  EXPECT_EQ(props().Level, 1);

  gdm();  // the next run's first use
  // A listener left from the first run would make this 2 and raise the level twice.
  EXPECT_EQ(GamingEventManager::Instance().SendEvent("LevelUp", {1, 0}), 1);
  EXPECT_EQ(props().Level, 2);
}
