/*
 * Starts the services through a real MSDKBehaviour and watches what comes up, in what order and
 * when. Bootstrap hands a static builder to Init, and the builder carries a recording ad manager
 * that notes the time and user id of each start instead of running adverts. The tests set the
 * configuration, stored values and builder first, call Start, and then step frames through the
 * points that matter: the attribution id at about two seconds and the fallback at ten. The debug
 * menu and the handling of simulated ids are checked along the same path.
 */
#include "services/m_sdk_behaviour.h"

#include <gtest/gtest.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/m_attribution.h"
#include "services/m_debug.h"
#include "services/m_debug_view.h"
#include "services/m_tracking_mgr.h"
#include "services_fixture.h"

namespace Zelk {
namespace {

// Records when and with which user id the bootstrap starts ads.
class RecordingAdMgr : public MAdMgrEx {
 public:
  // Doesn't call the base, so no advert work begins. It sets IsInit itself, as the ads would
  // otherwise look as if they had never started.
  void Init(engine::Component*, const std::string& userID) override {
    IsInit = true;
    starts.push_back({engine::Time::time, userID});
  }
  std::vector<std::pair<double, std::string>> starts;
};

// An attribution manager whose source never answers.
class SilentAttrMgr : public MAttributionMgr {
 public:
  // Drops the source it is given and passes null to the base, so no user id ever arrives from
  // outside.
  void Init(MAttributionImpl*) override { MAttributionMgr::Init(nullptr); }
};

// Counts debug-menu requests through the test-device check.
class Bootstrap : public MSDKBehaviour {
 public:
  // Static because AddComponent creates the object without arguments. It must be filled before
  // Start, since Awake hands it to Init.
  static inline MSdkBuilder builder;
  void Awake() override { Init(&builder); }
};

class ServicesBootstrap : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    ads = std::make_shared<RecordingAdMgr>();
    Bootstrap::builder = {};
    Bootstrap::builder.adMgr = ads;
  }
  // The static builder would otherwise keep the ad manager alive beyond the test and pass it on to
  // the next one.
  void TearDown() override {
    Bootstrap::builder = {};
    ServicesWorld::TearDown();
  }
  Bootstrap* Start() {
    engine::GameObject* object = engine::GameObject::Create("SDK");
    return object->AddComponent<Bootstrap>();
  }
  std::shared_ptr<RecordingAdMgr> ads;
};

TEST_F(ServicesBootstrap, ManagersComeUpAndOpenIsTheFirstEvent) {
  Bootstrap* sdk = Start();
  EXPECT_EQ(sdk->ADMgr, ads);
  ASSERT_TRUE(sdk->EventMgr && sdk->PayMgr && sdk->AttrMgr);
  EXPECT_TRUE(MDebug::IsInit());
  std::vector<nlohmann::json> lines = OutboxLines();
  // No frame has been run, so the managers and the open event must all come from the start itself.
  // The ads are still waiting for an id at this point.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event_token"], "tok_open");
  EXPECT_TRUE(sdk->AttrMgr->DeviceId.HasId(MIdEnum::DEVICEID));
  EXPECT_TRUE(ads->starts.empty());
}

TEST_F(ServicesBootstrap, AdsStartWithTheAttributionDeviceIdAndOnlyOnce) {
  Bootstrap* sdk = Start();
  // Running beyond the fallback also proves that it doesn't start the ads a second time.
  Frames(60 * 11);  // past the 10 s fallback
  ASSERT_EQ(ads->starts.size(), 1u);
  // The stand-in knows its id 2 s after start; the poll runs once a second.
  EXPECT_GE(ads->starts[0].first, 2.0);
  // An id known at 2 s is seen by a once-a-second poll at 3 s at the latest; the last 0.1 s is
  // margin.
  EXPECT_LT(ads->starts[0].first, 3.1);
  EXPECT_EQ(ads->starts[0].second, sdk->AttrMgr->DeviceId.GetId(MIdEnum::USERID));
  EXPECT_FALSE(ads->starts[0].second.empty());
}

TEST_F(ServicesBootstrap, WithoutADeviceIdTheFallbackStartsAdsAfterTenSeconds) {
  Bootstrap::builder.attrMgr = std::make_shared<SilentAttrMgr>();
  Bootstrap* sdk = Start();
  // Nine seconds must bring nothing, and two more take the clock past the ten-second fallback.
  Frames(60 * 9);
  EXPECT_TRUE(ads->starts.empty());
  Frames(60 * 2);
  ASSERT_EQ(ads->starts.size(), 1u);
  EXPECT_NEAR(ads->starts[0].first, 10.0, 0.05);
  // The fallback starts the ads with an empty user id instead of waiting any longer.
  EXPECT_EQ(ads->starts[0].second, "");
  // A later id does not start them again.
  sdk->AttrMgr->OnDeviceIdChange([&](const MFatId&) {});
  sdk->AttrMgr->DeviceId.UpdateId(MIdEnum::USERID, "late");
  Frames(60);
  EXPECT_EQ(ads->starts.size(), 1u);
}

TEST_F(ServicesBootstrap, ListedTestDeviceGetsTheMenuOnce) {
  const std::string deviceId = platform::DeviceInfo::Current().DeviceUniqueIdentifier();
  const std::string config = R"({"device_list": [")" + deviceId + R"("], "libs": {"adjust": {
      "app_id": "a", "events": {}}}})";
  UseConfig(config.c_str());
  engine::LogCapture log;
  // The device list has to be in the configuration before this call. Each later id update could
  // lead to the menu being requested again, which is why the creation lines in the log are
  // counted.
  Start();
  Frames(60 * 4);  // further id updates arrive (advertising id, device id)
  EXPECT_TRUE(MDebug::HasDebugMenu());
  int created = 0;
  for (const std::string& line : log.Texts()) created += line == "DebugMenu created";
  EXPECT_EQ(created, 1);
}

TEST_F(ServicesBootstrap, MenuButtonsAreBuiltAtTheFirstClickAndSwitchesFlip) {
  std::string error;
  ASSERT_TRUE(platform::DeviceInfo::Configure({data.Path(), "", true}, error)) << error;  // --debug
  Start();
  MDebugView* view = MDebug::View();
  ASSERT_TRUE(view);
  int clicks = 0;
  // Registered while the menu is still closed. The buttons are made at the first click, so this
  // switch appears as the fourth, after the three built-in entries.
  MDebug::RegistDebugMenu(
      {{"开关", false, DebugMenuType::Switch, [&](DebugMenu&) { ++clicks; }, ""}});
  engine::GameObject* content = view->_Content.get();
  EXPECT_FALSE(content->activeSelf());
  view->_BtnDebug.get()->Click();
  EXPECT_TRUE(content->activeSelf());
  ASSERT_EQ(content->childCount(), 4);  // "日志开关", "清空存档", "设备id", the switch
  auto label = [&](int i) {
    // Each entry's caption is the text on its first child.
    return content->GetChild(i)->GetChild(0)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(label(0), "日志开关");
  EXPECT_EQ(label(1), "清空存档");
  EXPECT_EQ(label(3), "开关:False");
  // A click flips the value, updates the caption and calls the action. Two clicks therefore bring
  // the caption back to False and the count to 2.
  content->GetChild(3)->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(label(3), "开关:True");
  content->GetChild(3)->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(label(3), "开关:False");
  EXPECT_EQ(clicks, 2);
  // Clicking the device id entry puts the known ids, as JSON, into its own caption.
  content->GetChild(2)->GetComponent<engine::Button>()->Click();
  EXPECT_NE(label(2).find("\"deviceid\""), std::string::npos);
  view->_BtnDebug.get()->Click();
  EXPECT_FALSE(content->activeSelf());
}

TEST_F(ServicesBootstrap, SimulatedIdsServeTheRunButAreNeverStored) {
  UseConfig("{}");  // no attribution token: the simulating source answers
  Start();
  Frames(60 * 11);
  ASSERT_EQ(ads->starts.size(), 1u);
  EXPECT_EQ(ads->starts[0].second, "stub");
  // Looks only for the simulated id, as other ids may rightly be stored under this key.
  EXPECT_EQ(platform::Prefs::Instance().GetString(MAttributionMgr::kDeviceIdKey).find("stub"),
            std::string::npos);

  // The next start with a configuration waits for the attribution SDK's own id.
  Reset();
  MDebug::Reset();
  // A fresh recorder, so that the starts of the first run aren't counted in the second.
  ads = std::make_shared<RecordingAdMgr>();
  Bootstrap::builder.adMgr = ads;
  UseConfig(kConfig);
  Start();
  Frames(1);
  // If the simulated id had been stored, it would be known at once and the ads could start without
  // waiting for the attribution SDK.
  EXPECT_TRUE(ads->starts.empty());
  Frames(60 * 3);
  ASSERT_EQ(ads->starts.size(), 1u);
  EXPECT_NE(ads->starts[0].second, "stub");
}

TEST_F(ServicesBootstrap, AStoredSimulatedIdFromAnEarlierRunIsDropped) {
  platform::Prefs::Instance().SetString(MAttributionMgr::kDeviceIdKey, R"({"userid":"stub"})");
  Bootstrap* sdk = Start();
  // Accepts either no user id or a different one; only the simulated value is ruled out.
  EXPECT_FALSE(sdk->AttrMgr->DeviceId.HasId(MIdEnum::USERID) &&
               sdk->AttrMgr->DeviceId.GetId(MIdEnum::USERID) == "stub");
  EXPECT_EQ(platform::Prefs::Instance().GetString(MAttributionMgr::kDeviceIdKey).find("stub"),
            std::string::npos);
  // One frame is far too short for the SDK's own id, so a start here could only come from the
  // stored one.
  Frames(1);
  EXPECT_TRUE(ads->starts.empty());
}

TEST_F(ServicesBootstrap, UnlistedDeviceGetsNoMenu) {
  Start();
  // Long enough for the advertising id and device id to arrive, so the device check has had its
  // chances to create a menu.
  Frames(60 * 4);
  EXPECT_FALSE(MDebug::HasDebugMenu());
}

}  // namespace
}  // namespace Zelk
