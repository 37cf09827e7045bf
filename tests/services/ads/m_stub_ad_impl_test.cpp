/*
 * Checks the pretend ad platform, which plays no real adverts and decides by random draws whether
 * units are loaded, shows succeed and rewards are paid. A test picks a seed whose next draws give
 * the wanted outcomes, makes a request and runs frames. The results are read from two places: a
 * recorder that takes the listener calls in order, and the tips found in the captured log. Seeding
 * has to come directly before the request, because any draw in between would shift the sequence.
 */
#include "services/ads/m_stub_ad_impl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "services/ads/m_ad_mgr.h"
#include "support/test_world.h"

namespace Zelk {
namespace {

struct Behaviour : engine::Component {};

// Writes the listener calls down as text.
struct Recorder : IAdPlatformListener {
  // One list for all kinds of call, so a comparison also proves their order, such as a close
  // arriving before its reward.
  std::vector<std::string> calls;
  void onInit() override { calls.push_back("init"); }
  void onAdLoaded(MAdType t, const std::string&) override {
    calls.push_back(std::string("loaded ") + ToString(t));
  }
  void AdLoadedFail(MAdType t, const std::string&, const std::string&) override {
    calls.push_back(std::string("loadfail ") + ToString(t));
  }
  void onAdNotReady(MAdType, const std::string&, const std::string&) override {
    calls.push_back("notready");
  }
  void onAdStart(MAdType, const std::string&, const std::string& tag, const IAdInfo*) override {
    calls.push_back("start " + tag);
  }
  void onAdShowFailed(MAdType, const std::string&, const std::string& tag,
                      const std::string& error) override {
    calls.push_back("showfail " + tag + " " + error);
  }
  void onAdClosed(MAdType, const std::string&, const std::string& tag) override {
    calls.push_back("close " + tag);
  }
  void onAdRewarded(MAdType, const std::string&, const std::string& tag, const IAdInfo*) override {
    calls.push_back("reward " + tag);
  }
};

class StubAdImpl : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    MAdHooks::Get() = {};
    behaviour = engine::GameObject::Create("SDK")->AddComponent<Behaviour>();
    impl = std::make_unique<MStubAdImpl>(behaviour, "user-1");
    impl->SetListener(&recorder);
  }
  void TearDown() override {
    // The implementation was built on a component of the test world, so it is released before that
    // world is torn down.
    impl.reset();
    TestWorld::TearDown();
  }
  // Seeds the random source so that its next draws (0..99) pass `wanted`, one per draw.
  static void SeedFor(const std::vector<std::function<bool(int)>>& wanted) {
    // Tries seeds from 1 upwards until one fits the whole list; it would never return for a list
    // that no seed satisfies. The search itself uses up draws, so the matching seed is set again
    // before returning. A run of failures takes longer to find: two in a row fit about one seed in
    // 23.
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      bool all = true;
      for (const auto& test : wanted) all = all && test(engine::Random::Range(0, 100));
      if (!all) continue;
      engine::Random::InitState(seed);
      return;
    }
  }
  // Matches draws 21 to 99, so 79 of the 100 possible values count as success; 20 itself is a
  // failure.
  static bool Pass(int draw) { return draw > 20; }
  static bool Fail(int draw) { return draw <= 20; }
  std::vector<std::string> Tips(const engine::LogCapture& log) {
    std::vector<std::string> tips;
    for (const std::string& line : log.Texts())
      if (line.rfind("ShowTip:", 0) == 0) tips.push_back(line.substr(8));
    return tips;
  }

  Behaviour* behaviour = nullptr;
  Recorder recorder;
  std::unique_ptr<MStubAdImpl> impl;
};

TEST_F(StubAdImpl, TheNetworkIsReadyOneSecondAfterStart) {
  impl->Start();
  // At 60 frames per second, 59 frames stop just short of one second and the two after them step
  // just past it.
  Frames(59);
  EXPECT_TRUE(recorder.calls.empty());
  Frames(2);
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"init"});
  EXPECT_EQ(impl->UnitOf(MAdType::Rewarded), "RVDefault");
  EXPECT_EQ(impl->UnitOf(MAdType::MRec), "MDefault");
}

TEST_F(StubAdImpl, ARewardedAdvertPlaysClosesAndPaysOnASuccessfulDraw) {
  SeedFor({Pass, Pass, Pass, Pass});  // ready, plays, still loaded at close, pays
  engine::LogCapture log;
  ASSERT_TRUE(impl->ShowAd(MAdType::Rewarded, "RV"));
  Frames(1);
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"start RV"});
  // Together with the first frame this makes 182 frames, by which time the advert has closed and
  // then paid.
  Frames(120);
  Frames(61);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"start RV", "close RV", "reward RV"}));
  EXPECT_EQ(Tips(log), (std::vector<std::string>{"假装 Rewarded 开始播放", "假装 Rewarded 播放结束",
                                                 "恭喜, 获得奖励成功"}));
}

TEST_F(StubAdImpl, FailedDrawsFailTheShowOrWithholdTheReward) {
  SeedFor({Pass, Fail});  // ready, fails to play
  engine::LogCapture log;
  // The first recorded call is the result of the reload. Its draw lies beyond the two that were
  // seeded for, so the test checks only that the call exists and compares the second one.
  impl->ShowAd(MAdType::Interstitial, "IV");
  Frames(1);
  // The failed show reloads the unit first, then reaches the listener.
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[1].rfind("showfail IV ", 0), 0u) << recorder.calls[1];
  EXPECT_EQ(Tips(log), std::vector<std::string>{"Interstitial 播放失败"});

  recorder.calls.clear();
  SeedFor({Pass, Pass, Pass, Fail});  // ready, plays, still loaded at close, no reward
  impl->ShowAd(MAdType::Rewarded, "RV");
  Frames(200);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"start RV", "close RV"}));
  // The capture spans both shows and still holds the interstitial's tip, so only the last tip
  // belongs to this one.
  EXPECT_EQ(Tips(log).back(), "很抱歉, 本次视频没有获得奖励");
}

TEST_F(StubAdImpl, BannersAreAlwaysReadyAndOnlyPretend) {
  engine::LogCapture log;
  // No seed is set here: a banner's readiness must not depend on a draw.
  EXPECT_TRUE(impl->IsAdLoaded(MAdType::Banner));
  impl->ShowAd(MAdType::Banner, "Banner");
  Frames(1);
  impl->HideAd(MAdType::Banner);
  impl->EnableDebug();
  EXPECT_EQ(Tips(log), (std::vector<std::string>{"假装 Banner 显示出来了", "假装 Banner 隐藏了"}));
  // EnableDebug reports through the error log and not as a tip, so it is missing from the tips
  // compared above.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"ADSDKEnableDebug"});
}

TEST_F(StubAdImpl, LoadsSucceedOrFailAtOnce) {
  SeedFor({Fail, Fail});  // the unit is not loaded yet, then the load fails
  // Both draws are made inside this call, and the failure reaches the listener without a frame
  // being run.
  impl->LoadAd(MAdType::Interstitial);
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"loadfail Interstitial"});
}

}  // namespace
}  // namespace Zelk
