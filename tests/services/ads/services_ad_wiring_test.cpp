// The ads as the services' start-up wires them: error tips carry the network's text and the
// debug details, and a rewarded advert replaced by an interstitial pays once, without claiming
// that it did not.
#include <gtest/gtest.h>

#include "app/layer_wiring.h"
#include "platform/device/device_info.h"
#include "platform/engine/log.h"
#include "platform/sdk/ad_mediation.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/sdk.h"
#include "services/services_fixture.h"
#include "ui/rewarded_advert_hooks.h"
#include "ui/select_skill_view.h"

namespace Zelk {
namespace {

class ServicesAds : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    platform::AdMediation::Reset();
    std::string error;
    ASSERT_TRUE(platform::DeviceInfo::Configure({data.Path(), "en", true}, error)) << error;
  }
  void TearDown() override {
    dispeller::UninstallRewardedAdverts();
    MAdHooks::Get() = {};
    platform::AdMediation::Reset();
    ServicesWorld::TearDown();
  }
  // Starts the services and waits until the ads are up (the attribution id comes after 2 s).
  void StartAds(const char* config) {
    UseConfig(config);
    dispeller::WireLayers();  // the game's advert requests reach the services as at boot
    StartServices();
    Frames(60 * 4);
    ASSERT_TRUE(SDK::Instance() && SDK::Instance()->ADMgr && SDK::Instance()->ADMgr->IsInit);
  }
};

constexpr const char* kAds = R"({"libs": {"adjust": {"app_id": "a", "events": {}},
    "max": {"sdk_key": "k", "interstitial_ad_unit_id": "iv-unit",
            "rewarded_ad_unit_id": "rv-unit", "max_banner_ad_unit_id": "null"}}})";

TEST_F(ServicesAds, AShowFailureTipCarriesTheNetworkErrorAndTheDebugDetails) {
  StartAds(kAds);
  platform::AdMediation::Instance().settings().failShow = true;
  engine::LogCapture log;
  dispeller::SelectSkillView::ShowRewardedAdvert("RandomSkill", [] {});
  Frames(2);
  std::string tip;
  for (const std::string& line : log.Errors())
    if (line.rfind("ShowTip:", 0) == 0) tip = line;
  EXPECT_NE(tip.find(" (AdShowFail Display failed (test setting))"), std::string::npos) << tip;
  EXPECT_NE(tip.find("=>(AdShowFail | Rewarded rv-unit RV)<="), std::string::npos) << tip;
}

TEST_F(ServicesAds, ARewardedAdvertReplacedByAnInterstitialPaysOnceAndSaysSo) {
  // No rewarded unit: the interstitial stands in.
  StartAds(R"({"libs": {"adjust": {"app_id": "a", "events": {}},
      "max": {"sdk_key": "k", "interstitial_ad_unit_id": "iv-unit", "rewarded_ad_unit_id": ""}}})");
  engine::LogCapture log;
  int rewards = 0;
  dispeller::SelectSkillView::ShowRewardedAdvert("RandomSkill", [&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  Frames(60 * 5);  // the interstitial closes itself
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(log.Contains("奖励未发放"));
}

}  // namespace
}  // namespace Zelk
