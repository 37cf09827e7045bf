/*
 * Follows device ids and attribution data from a source, through MAttributionMgr, to subscribers
 * and stored preferences. MFatId is checked first on its own, as the set of ids that is merged,
 * stored and passed around. One manager test then drives a source by hand to pin down when
 * subscribers are told and when storage is written. The last test uses the real
 * MAdjustTackingImpl, where ids arrive at different times and one comes from a worker thread, so
 * it depends on how many frames are run between the checks.
 */
#include "services/m_attribution.h"

#include <gtest/gtest.h>

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/game_object.h"
#include "services/m_adjust_tacking_impl.h"
#include "services/m_sdk_behaviour.h"
#include "services_fixture.h"

namespace Zelk {
namespace {

// The ids are added as gaid, deviceid, androidid but written as deviceid, androidid, gaid, so the
// text form doesn't depend on the order of the updates. An empty id isn't recorded at all.
TEST(MFatId, PreferredIdMergeAndTextForm) {
  MFatId ids;
  ids.UpdateId(MIdEnum::GAID, "g")
      .UpdateId(MIdEnum::DEVICEID, "d")
      .UpdateId(MIdEnum::ANDROIDID, "a");
  ids.UpdateId(MIdEnum::USERID, "");
  EXPECT_FALSE(ids.HasId(MIdEnum::USERID));
  EXPECT_EQ(ids.GetPerferId()->Name, "gaid");
  EXPECT_EQ(ids.ToJson(), R"({"deviceid":"d","androidid":"a","gaid":"g"})");

  MFatId same;
  same.UpdateId(MIdEnum::GAID, "g");
  // Merge returns whether anything changed: the same gaid gives false, and a different value
  // replaces the old one and gives true.
  EXPECT_FALSE(ids.Merge(same));
  EXPECT_TRUE(ids.Merge(MFatId().UpdateId(MIdEnum::GAID, "g2")));
  EXPECT_EQ(ids.GetId(MIdEnum::GAID), "g2");

  MFatId back;
  back.UpdateFromJson(ids.ToJson());
  EXPECT_EQ(back.ToJson(), ids.ToJson());
  back.UpdateFromJson("not json{");  // logged, nothing changes
  EXPECT_EQ(back.ToJson(), ids.ToJson());
}

class Attribution : public ServicesWorld {};

// A source the test feeds by hand.
class ManualSource : public MAttributionImpl {
 public:
  // Only keeps the callback, so nothing arrives until the test calls it. The member is empty, and
  // must not be called, before the manager's Init has asked for ids.
  void GetID(std::function<void(const MFatId&)> f) override { ids = std::move(f); }
  void GetAttribution(std::function<void(const MAttributionData&)> f) override {
    attr = std::move(f);
  }
  void RequestIdfa(std::function<void(std::optional<std::string>)> f) override { f(std::nullopt); }
  std::function<void(const MFatId&)> ids;
  std::function<void(const MAttributionData&)> attr;
};

TEST_F(Attribution, RestartKnowsStoredIdsAndAnIdenticalIdStillNotifies) {
  platform::Prefs::Instance().SetString(MAttributionMgr::kDeviceIdKey, R"({"userid":"u1"})");
  platform::Prefs::Instance().SetString(MAttributionMgr::kAttrKey, R"({"network":"Organic"})");
  ManualSource source;
  MAttributionMgr mgr;
  mgr.Init(&source);
  std::vector<std::string> seen;
  mgr.OnDeviceIdChange([&](const MFatId& ids) { seen.push_back(ids.ToJson()); });
  ASSERT_TRUE(mgr.AttrData);
  EXPECT_EQ(mgr.AttrData->network, "Organic");
  const std::string deviceId = platform::DeviceInfo::Current().DeviceUniqueIdentifier();
  const std::string expected = R"({"deviceid":")" + deviceId + R"(","userid":"u1"})";
  // Subscribing calls back at once with what is known: the stored user id joined with the device's
  // own id.
  ASSERT_EQ(seen, std::vector<std::string>{expected});

  // A marker shows whether the manager writes. After an id that is already known, subscribers are
  // told again but the marker survives, so nothing was stored. A new id overwrites it.
  platform::Prefs::Instance().SetString(MAttributionMgr::kDeviceIdKey, "marker");
  source.ids(MFatId().UpdateId(MIdEnum::USERID, "u1"));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(platform::Prefs::Instance().GetString(MAttributionMgr::kDeviceIdKey), "marker");
  source.ids(MFatId().UpdateId(MIdEnum::GAID, "g"));
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NE(platform::Prefs::Instance().GetString(MAttributionMgr::kDeviceIdKey).find("\"gaid\""),
            std::string::npos);
}

class Host : public MSDKBehaviour {
 public:
  // Does nothing, so the component brings up no managers of its own beside the ones the test
  // builds.
  void Init(MSdkBuilder*) override {}
};

TEST_F(Attribution, AttributionSdkIdsArriveOverTimeAndTheAdvertisingIdThroughTheMainThread) {
  engine::GameObject* object = engine::GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  auto options = MAdjustTackingImpl::DefaultSdkOptions();
  // The check after 150 further frames, 2.5 s at 60 frames a second, relies on this delay being
  // shorter than that.
  options.deviceIdDelaySeconds = 2.0;
  MAdjustTackingImpl impl(ConfigManager::Instance().adjust, host, options);
  MAttributionMgr mgr;
  mgr.Init(&impl);
  std::vector<MFatId> seen;
  std::vector<std::thread::id> threads;
  mgr.OnDeviceIdChange([&](const MFatId& ids) {
    seen.push_back(ids);
    threads.push_back(std::this_thread::get_id());
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].HasId(MIdEnum::DEVICEID));
  EXPECT_TRUE(seen[0].HasId(MIdEnum::ANDROIDID));
  EXPECT_FALSE(seen[0].HasId(MIdEnum::USERID));
  // none
  EXPECT_FALSE(seen[0].HasId(MIdEnum::GAID));

  // The worker's answer waits for the frame loop's dispatcher.
  for (int i = 0; i < 200 && platform::MainThreadDispatcher::Instance().PendingCount() == 0; ++i) {
    // Waits up to 200 times 5 ms, about one second, for the worker's answer to be queued. It
    // sleeps instead of running frames, because a frame would deliver the answer before the next
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(seen.size(), 1u);
  Frames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1].HasId(MIdEnum::GAID));
  // The id was fetched on a worker, but the subscriber must run on the thread that runs the
  // frames.
  EXPECT_EQ(threads[1], std::this_thread::get_id());

  Frames(150);  // 2.5 s: the polled device id has arrived
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[2].HasId(MIdEnum::USERID));
  ASSERT_TRUE(mgr.AttrData);
  EXPECT_EQ(mgr.AttrData->network, "Organic");
}

}  // namespace
}  // namespace Zelk
