/*
 * Drives the advert SDK through loading, showing and closing adverts in a simulated world and
 * compares the notifications it sends. SetUp registers callbacks that append lines such as
 * "REWARDED hidden" to events, so one vector comparison checks both which notifications came and
 * in what order. The countdowns advance with the frames a test runs, which makes them repeatable.
 * Initialize must come before Load, and a successful Load before Show; the failure tests break
 * that order on purpose.
 */
#include "platform/sdk/ad_mediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/input.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/sdk/test_advert_view.h"
#include "support/test_world.h"

namespace {

using platform::AdFormat;
using platform::AdMediation;

/// The stand-in over the built layouts, with every notification of the full-screen formats
/// written down in order.
class AdMediationTest : public TestWorld {
 protected:
  // AdMediation is one shared instance, so it is reset before the callbacks are registered and
  // nothing from an earlier test remains. The rewarded test also calls this for each of its cases.
  void SetUp() override {
    TestWorld::SetUp();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    engine::RegisterEngineComponents();
    AdMediation::Reset();
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      // The callbacks capture this name by value, since they outlive the loop iteration.
      std::string f = platform::AdFormatName(format);
      platform::AdFormatCallbacks cb;
      cb.onLoaded = [this, f](const std::string&) { events.push_back(f + " loaded"); };
      cb.onLoadFailed = [this, f](const std::string&, const std::string& e) {
        events.push_back(f + " load failed: " + e);
      };
      cb.onDisplayed = [this, f](auto&, auto&) { events.push_back(f + " displayed"); };
      cb.onDisplayFailed = [this, f](auto&, const std::string& e, auto&) {
        events.push_back(f + " display failed: " + e);
      };
      cb.onHidden = [this, f](auto&, auto&) { events.push_back(f + " hidden"); };
      cb.onRewardReceived = [this, f](auto&, auto&) { events.push_back(f + " reward"); };
      AdMediation::Instance().SetCallbacks(format, cb);
    }
  }
  AdMediation& sdk() { return AdMediation::Instance(); }
  void StartAndLoad(AdFormat format, const std::string& unit) {
    sdk().Initialize("key", "user-1", nullptr);
    sdk().Load(format, unit);
    // Drops the "loaded" line, so a test's expected list starts with what Show causes.
    events.clear();
  }
  static platform::TestAdvertView* OpenAdvert() {
    engine::GameObject* root = engine::World::Get().Find("TestAdvertView");
    return root ? root->GetComponent<platform::TestAdvertView>() : nullptr;
  }

  std::vector<std::string> events;
};

TEST_F(AdMediationTest, RewardedPaysOnlyWhenTheCountdownRunsOut) {
  struct Case {
    const char* name;
    int framesBeforeClose;  // -1: let it run out and close itself
    std::vector<std::string> expected;
    const char* closeKey = nullptr;  // closed with this key instead of the close button
  };
  const std::vector<Case> cases = {
      {"closed early", 120, {"REWARDED displayed", "REWARDED hidden"}},
      {"closed with a controller", 120, {"REWARDED displayed", "REWARDED hidden"}, "Pad B"},
      {"watched", -1, {"REWARDED displayed", "REWARDED reward", "REWARDED hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdMediation::Reset();
    SetUp();
    StartAndLoad(AdFormat::Rewarded, "rv");
    sdk().Show(AdFormat::Rewarded, "rv", "Rebirth");
    ASSERT_TRUE(sdk().IsShowing());
    platform::TestAdvertView* view = OpenAdvert();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(platform::TestAdvertView::IsShowing());
    if (c.framesBeforeClose >= 0) {
      Frames(c.framesBeforeClose);
      if (c.closeKey) {
        engine::Input::PushKey(c.closeKey, true);
        Frames(1);
        // The key is down for one frame so that the advert can notice it, then released so that it
        // does not stay pressed for the next case.
        engine::Input::PushKey(c.closeKey, false);
      } else {
        view->CloseAdvert();
      }
      Frames(1);
    } else {
      // At 60 frames a second the five seconds end at frame 300. After 298 frames only the
      // displayed line may exist; four more make 302, past the end, so reward and hidden must have
      // followed.
      Frames(60 * 5 - 2);
      EXPECT_EQ(events.size(), 1u) << "no reward before the five seconds are up";
      Frames(4);
    }
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(sdk().IsShowing());
    EXPECT_FALSE(sdk().IsReady("rv")) << "a shown advert is used up";
    EXPECT_EQ(OpenAdvert(), nullptr);
    EXPECT_FALSE(platform::TestAdvertView::IsShowing());
  }
}

TEST_F(AdMediationTest, AdvertCoversEverythingAndRunsOnEngineTime) {
  StartAndLoad(AdFormat::Interstitial, "iv");
  sdk().Show(AdFormat::Interstitial, "iv");
  platform::TestAdvertView* view = OpenAdvert();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject()->layer, 5);
  auto* canvas = view->gameObject()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GE(canvas->sortingOrder, 1000);
  ASSERT_NE(view->Txt_Countdown.get(), nullptr);
  EXPECT_EQ(view->Txt_Countdown->text, "3");
  // One frame more than a second, so the step from 3 to 2 does not depend on rounding at exactly
  // 60 frames.
  Frames(61);
  EXPECT_EQ(view->Txt_Countdown->text, "2");
  ASSERT_NE(view->Btn_Close.get(), nullptr);
}

TEST_F(AdMediationTest, FillAndFailureSettings) {
  sdk().Initialize("key", "", nullptr);
  sdk().settings().fill = false;
  sdk().Load(AdFormat::Interstitial, "iv");
  EXPECT_FALSE(sdk().IsReady("iv"));
  // Nothing was loaded, so Show must answer with a display failure instead of staying silent.
  sdk().Show(AdFormat::Interstitial, "iv");
  sdk().settings().fill = true;
  // failShow leaves loading alone: the rewarded unit still reports loaded and fails only when
  // shown.
  sdk().settings().failShow = true;
  sdk().Load(AdFormat::Rewarded, "rv");
  sdk().Show(AdFormat::Rewarded, "rv");
  EXPECT_EQ(events,
            (std::vector<std::string>{"INTER load failed: No fill",
                                      "INTER display failed: Ad not ready", "REWARDED loaded",
                                      "REWARDED display failed: Display failed (test setting)"}));
  EXPECT_FALSE(sdk().IsShowing());
  EXPECT_EQ(OpenAdvert(), nullptr);
}

TEST_F(AdMediationTest, NothingLoadsBeforeInitialisationOrWithoutKey) {
  // An empty key leaves the SDK uninitialised, and the Load that follows must still give the
  // reason through the callback.
  sdk().Initialize("", "user", nullptr);
  EXPECT_FALSE(sdk().IsInitialized());
  sdk().Load(AdFormat::Rewarded, "rv");
  EXPECT_EQ(events, std::vector<std::string>{"REWARDED load failed: SDK not initialized"});
}

TEST_F(AdMediationTest, BannerViewReportsItsState) {
  sdk().Initialize("key", "", nullptr);
  EXPECT_FALSE(sdk().ViewCreated("b"));
  sdk().CreateView(AdFormat::Banner, "b");
  EXPECT_TRUE(sdk().ViewCreated("b"));
  // Creating a view loads its advert but keeps it hidden until ShowView; showing and hiding it add
  // no further events.
  EXPECT_FALSE(sdk().ViewVisible("b"));
  sdk().ShowView(AdFormat::Banner, "b");
  EXPECT_TRUE(sdk().ViewVisible("b"));
  sdk().HideView(AdFormat::Banner, "b");
  EXPECT_FALSE(sdk().ViewVisible("b"));
  EXPECT_EQ(events, std::vector<std::string>{"BANNER loaded"});
}

}  // namespace
