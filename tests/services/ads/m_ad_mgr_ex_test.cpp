/*
 * Runs the ad manager against a simulated mediation layer and checks when callbacks are paid, what
 * is tracked and when units reload. A test starts the manager with loads set to succeed or fail,
 * requests an advert, then advances frames to let it play, close or retry. Hooks turn tracking and
 * tip calls into lines of one log, so both their content and their order can be compared. The
 * mediation settings, hooks and preferences are shared by the process, so the fixture resets them
 * around each test.
 */
#include "services/ads/m_ad_mgr_ex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/prefs/prefs.h"
#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/test_advert_view.h"
#include "support/test_world.h"

namespace {

using platform::AdMediation;
using Zelk::MAdHooks;
using Zelk::MAdMgrEx;
using Zelk::MAdType;

struct Behaviour : engine::Component {};

/// A started ad manager over the mediation stand-in; tracking and tips are written down as text.
class AdMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    engine::RegisterEngineComponents();
    // The process id keeps test processes that run at the same time out of each other's
    // preferences. The folder is emptied before it is opened, so a pass switch stored by an
    // earlier run can't leak in.
    dataDir_ =
        std::filesystem::temp_directory_path() / ("dispeller-ads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    platform::Prefs::Open(dataDir_);
    AdMediation::Reset();
    MAdHooks& hooks = MAdHooks::Get();
    hooks = {};
    // The last two ids are the banner and the MRec. Both "null" and the empty string mean that no
    // view is to be created, which the banner test relies on.
    hooks.config = [] { return Zelk::MMaxAdConfig{true, "key", "iv-unit", "rv-unit", "null", ""}; };
    // A line reads as outcome, placement, then 1 for a rewarded request or 0 for an interstitial,
    // such as "ad Rebirth 1".
    hooks.trackAdEvent = [this](bool isRv, bool isOk, const std::string& placement) {
      log.push_back(std::string(isOk ? "ad " : "noads ") + placement + (isRv ? " 1" : " 0"));
    };
    hooks.trackAdTrackingEvent = [this](const std::string& state, const std::string&, bool back) {
      log.push_back("ad_analysis " + state + (back ? " 1" : " 0"));
    };
    hooks.showErrorTip = [this](const std::string& code, const std::string&, const std::string&) {
      log.push_back("tip " + code);
    };
    behaviour_ = engine::GameObject::Create("SDK")->AddComponent<Behaviour>();
  }
  void TearDown() override {
    // The manager goes while the hooks and the mediation it uses are still in place. The hooks are
    // cleared next because they capture this fixture and must not outlive it.
    mgr.reset();
    MAdHooks::Get() = {};
    AdMediation::Reset();
    TestWorld::TearDown();
    engine::Resources::ClearCache();
    engine::Resources::SetRoot("assets");
    std::filesystem::remove_all(dataDir_);
  }
  void Start(bool fill = true) {
    // Fill is set before Init because the first loads are settled there: straight after it the
    // units are either ready or waiting for a retry.
    AdMediation::Instance().settings().fill = fill;
    mgr = std::make_unique<MAdMgrEx>();
    mgr->Init(behaviour_, "user-1");
  }
  // Converts seconds to frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a
  // float product just under a whole number doesn't lose one.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  bool Ready(MAdType type) { return mgr->impl()->IsAdLoaded(type); }
  /// Watches a rewarded advert to the end, then lets the reload fill or not.
  void UseUpRewarded(bool refill) {
    ASSERT_TRUE(mgr->ShowRewarded([] {}, "warmup"));
    // Changed only once the advert is showing: the setting then decides the reload that follows
    // the close, not the show itself. The 5.2 seconds outlast the rewarded advert.
    AdMediation::Instance().settings().fill = refill;
    Seconds(5.2f);
    log.clear();
  }

  std::unique_ptr<MAdMgrEx> mgr;
  std::vector<std::string> log;
  Behaviour* behaviour_ = nullptr;
  std::filesystem::path dataDir_;
};

TEST_F(AdMgrTest, RewardedPaysOnCompletionAndReloads) {
  Start();
  int rewards = 0;
  EXPECT_TRUE(mgr->ShowRewarded([&] { ++rewards; }, "Rebirth"));
  // No frame has run yet, so both lines are written within the show call. The second RV_OK line,
  // ending in 1, comes only with the completed view.
  EXPECT_EQ(log, (std::vector<std::string>{"ad Rebirth 1", "ad_analysis RV_OK 0"}));
  Seconds(4.5f);
  EXPECT_EQ(rewards, 0);
  // Brings the total to 5.1 seconds, so the payment falls between 4.5 and 5.1 seconds.
  Seconds(0.6f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(log.back(), "ad_analysis RV_OK 1");
  EXPECT_TRUE(Ready(MAdType::Rewarded)) << "the unit reloads once the advert closed";
}

TEST_F(AdMgrTest, RewardedClosedEarlyPaysNothing) {
  Start();
  int rewards = 0;
  ASSERT_TRUE(mgr->ShowRewarded([&] { ++rewards; }, "RandomSkill"));
  Seconds(1);
  engine::GameObject* advert = engine::World::Get().Find("TestAdvertView");
  ASSERT_NE(advert, nullptr);
  advert->GetComponent<platform::TestAdvertView>()->CloseAdvert();
  // Waits well past the full length of the advert, so a reward still pending after the early close
  // would show up.
  Seconds(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(AdMediation::Instance().IsShowing());
}

TEST_F(AdMgrTest, RewardedNotReadyFallsBackToInterstitial) {
  Start();
  // Only the rewarded unit has been used and refused a refill. The interstitial loaded by Start is
  // still there to stand in.
  UseUpRewarded(false);
  ASSERT_FALSE(Ready(MAdType::Rewarded));
  ASSERT_TRUE(Ready(MAdType::Interstitial));
  int rewards = 0;
  // Returns false although an interstitial now plays and will pay later. The result tells whether
  // a rewarded advert was shown, not whether the callback will run.
  EXPECT_FALSE(mgr->ShowRewarded([&] { ++rewards; }, "GetGoldChest"));
  EXPECT_EQ(log, (std::vector<std::string>{"ad_analysis RV_to_IV 0", "ad_analysis RV_NoFill 0",
                                           "noads GetGoldChest 1"}));
  EXPECT_EQ(rewards, 0);
  Seconds(3.2f);
  EXPECT_EQ(rewards, 1) << "the interstitial in its place pays when it closes";
}

TEST_F(AdMgrTest, NothingReadyShowsTipAndNeverPays) {
  Start(false);
  int rewards = 0;
  EXPECT_FALSE(mgr->ShowRewarded([&] { ++rewards; }, "Rebirth"));
  EXPECT_EQ(log, (std::vector<std::string>{"tip AdNotReady", "ad_analysis RV_NoFill 0",
                                           "noads Rebirth 1"}));
  // Covers the ten-second retry too. Fill is still off, so that load fails as well, and the
  // dropped callback must not come back.
  Seconds(12);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdMgrTest, ShowFailureDropsCallbacksAndReloads) {
  Start();
  AdMediation::Instance().settings().failShow = true;
  int rewards = 0;
  // The result is still true: the unit was ready and the show was attempted. The failure is
  // reported by the tip instead.
  EXPECT_TRUE(mgr->ShowRewarded([&] { ++rewards; }, "Rebirth"));
  EXPECT_EQ(log.front(), "tip AdShowFail");
  EXPECT_TRUE(Ready(MAdType::Rewarded)) << "reloaded at once";
  AdMediation::Instance().settings().failShow = false;
  // Longer than a whole rewarded advert, to prove that the callback was dropped and not merely
  // delayed.
  Seconds(6);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdMgrTest, FailedLoadRetriesAfterTenSeconds) {
  Start(false);
  const std::string unit = "rv-unit";
  EXPECT_TRUE(mgr->impl()->HasDelayedLoad(unit));
  // Fill comes back after the first load has failed, so only the scheduled retry can make the unit
  // ready. It is absent at 9.8 seconds and present at 10.2.
  AdMediation::Instance().settings().fill = true;
  Seconds(9.8f);
  EXPECT_FALSE(Ready(MAdType::Rewarded));
  Seconds(0.4f);
  EXPECT_TRUE(Ready(MAdType::Rewarded));
  EXPECT_FALSE(mgr->impl()->HasDelayedLoad(unit));
}

TEST_F(AdMgrTest, ManualLoadCancelsThePendingRetry) {
  Start(false);
  AdMediation::Instance().settings().fill = true;
  Seconds(3);
  mgr->impl()->LoadAd(MAdType::Rewarded);
  // Three seconds in, the retry isn't due yet, so readiness comes from the manual load. Its
  // pending retry must go too, or the unit would be loaded a second time.
  EXPECT_TRUE(Ready(MAdType::Rewarded));
  EXPECT_FALSE(mgr->impl()->HasDelayedLoad("rv-unit"));
}

TEST_F(AdMgrTest, InterstitialCooldown) {
  Start();
  int closed = 0;
  ASSERT_TRUE(mgr->ShowInterstitial([&] { ++closed; }, "home"));
  Seconds(3.2f);
  ASSERT_EQ(closed, 1);
  Seconds(4);
  log.clear();
  // This request comes 7.2 seconds after the first show and is skipped, yet returns true like a
  // real show. The next one, at 14.2 seconds, plays again, and its callback has to wait for the
  // close.
  EXPECT_TRUE(mgr->ShowInterstitial([&] { ++closed; }, "home"));
  EXPECT_EQ(closed, 2) << "skipped in the cooldown, the callback runs at once";
  EXPECT_EQ(log, std::vector<std::string>{"ad_analysis IV_InCold 1"});
  Seconds(7);
  log.clear();
  EXPECT_TRUE(mgr->ShowInterstitial([&] { ++closed; }, "home"));
  EXPECT_EQ(log, (std::vector<std::string>{"ad_analysis IV_OK 0", "ad home 0"}));
  EXPECT_TRUE(AdMediation::Instance().IsShowing());
}

TEST_F(AdMgrTest, PassSwitchCountsOnlyWhenExactlyOne) {
  struct Case {
    int stored;
    bool skips;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(c.stored);
    platform::Prefs::Instance().SetInt(MAdMgrEx::kRVPassKey, c.stored);
    // With no advert loaded, the pass switch is the only way to a reward. A stored 1 pays at once
    // and returns true; 2 and 0 take the ordinary path, which finds nothing ready and returns
    // false.
    Start(false);
    log.clear();
    int rewards = 0;
    EXPECT_EQ(mgr->ShowRewarded([&] { ++rewards; }, "Rebirth"), c.skips);
    EXPECT_EQ(rewards, c.skips ? 1 : 0);
    EXPECT_EQ(log.empty(), c.skips) << "a skipped advert sends no tracking";
  }
}

TEST_F(AdMgrTest, BannerAndMRecViewsOnlyForRealIds) {
  Start();
  EXPECT_FALSE(AdMediation::Instance().ViewCreated("null"));
  EXPECT_FALSE(AdMediation::Instance().ViewCreated(""));
  // Clears the views of the first start, then starts a new manager after the config hook has been
  // replaced, since the ids are taken from that hook.
  AdMediation::Reset();
  MAdHooks::Get().config = [] {
    return Zelk::MMaxAdConfig{true, "key", "iv", "rv", "banner", "mrec"};
  };
  Start();
  EXPECT_TRUE(AdMediation::Instance().ViewCreated("banner"));
  EXPECT_TRUE(AdMediation::Instance().ViewCreated("mrec"));
  mgr->ShowBanner();
  EXPECT_TRUE(AdMediation::Instance().ViewVisible("banner"));
  mgr->HideBanner();
  EXPECT_FALSE(AdMediation::Instance().ViewVisible("banner"));
}

TEST(AdMgrWithoutInit, RequestsFail) {
  MAdMgrEx mgr;
  bool ran = false;
  // Without Init the request is refused and the callback is dropped, not kept for later.
  EXPECT_FALSE(mgr.ShowRewarded([&] { ran = true; }, "Rebirth"));
  EXPECT_FALSE(ran);
}

}  // namespace
