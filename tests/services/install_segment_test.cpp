// The install-segment switch against loopback servers, and the stored advertising id.
#include <gtest/gtest.h>

#include <thread>

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"
#include "services/get_adid.h"
#include "services/is_pack_a_or_pack_b.h"
#include "services/m_debug.h"
#include "services/m_debug_view.h"
#include "services/m_sdk_behaviour.h"
#include "services/m_tracking_mgr.h"
#include "services/services_fixture.h"
#include "support/loopback_server.h"

namespace Zelk {
namespace {

using testing_support::LoopbackServer;
using testing_support::StepFramesUntil;

// Adds nothing to the base. It gives the tests a component type to attach, since the tracker and
// the segment check both take a host.
class Host : public MSDKBehaviour {};

class InstallSegment : public ServicesWorld {
 protected:
  // The review route reads reviewAnswer when a request arrives, not when the route is set up, so a
  // test can still change the answer before it starts the check.
  void SetUp() override {
    ServicesWorld::SetUp();
    server.Route("/review/.*", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(reviewAnswer, "application/json");
    });
    server.Route("/attr/.*", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("1", "text/plain");
    });
    server.Start();
    host = engine::GameObject::Create("SDK")->AddComponent<Host>();
    host->EventMgr = std::make_shared<MTrackingMgrEx>();
    host->EventMgr->Init(host);
  }
  // The server must already be started, because its address goes into the configuration. In the
  // review address {0} is the app name and {1} the version; in the attribution address {0} is the
  // advertising id and {1} the app name. The space and slash in bi_name are there to exercise the
  // escaping.
  void Configure() {
    const std::string config = R"({"bi_name": "my game/1", "money_attribute": ")" +
                               server.Url("/review/{0}/{1}/") + R"(", "adjust_attribute": ")" +
                               server.Url("/attr/{0}?app={1}") + R"(", "libs": {"adjust": {
        "app_id": "a", "events": {"packb": "tok_packb"}}}})";
    UseConfig(config.c_str());
    // Replaces the tracker from SetUp, which was initialised before this configuration and its
    // packb token were in place.
    host->EventMgr = std::make_shared<MTrackingMgrEx>();
    host->EventMgr->Init(host);
  }
  int PackBEvents() {
    int count = 0;
    for (const auto& line : OutboxLines()) count += line["event_token"] == "tok_packb";
    return count;
  }

  LoopbackServer server;
  std::string reviewAnswer = R"({"store_review": true})";
  Host* host = nullptr;
};

TEST_F(InstallSegment, AStoreReviewAnswerMarksPackBOnceWithEscapedAddressParts) {
  Configure();
  engine::LogCapture log;
  IsPackAOrPackB segment(host);
  ASSERT_TRUE(StepFramesUntil([&] { return segment.GetIsRequerOver(); }));
  EXPECT_TRUE(segment.GetIsPackB());
  EXPECT_TRUE(log.Contains("A/BPack请求完成是 B"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The slash in the name becomes %2F, so it can't add a path segment. The closing "android" isn't
  // in the template; it is appended after the final slash.
  EXPECT_EQ(requests[0].target, "/review/my%20game%2F1/1.0.0/android");
  EXPECT_EQ(PackBEvents(), 1);

  // A later install check with the flag stored asks nobody and tracks nothing again.
  IsPackAOrPackB again(host);
  // True straight after construction, with no frame run: the stored flag settles the answer. The
  // frames below give a stray request or event time to show up.
  EXPECT_TRUE(again.GetIsRequerOver());
  EXPECT_TRUE(again.GetIsPackB());
  Frames(2);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(PackBEvents(), 1);
}

TEST_F(InstallSegment, OtherwiseTheAttributionCheckWaitsForAnAdvertisingId) {
  reviewAnswer = R"({"store_review": false})";
  Configure();
  std::optional<std::string> advertisingId;
  // The lambda captures the variable by reference, so the id assigned later in the test is what
  // the waiting check sees.
  IsPackAOrPackB segment(host, [&] { return advertisingId; });
  ASSERT_TRUE(StepFramesUntil([&] { return server.Requests().size() == 1; }));
  // Two seconds without an id: the review request is answered, but the check must neither finish
  // nor call the attribution address yet.
  Frames(120);
  EXPECT_FALSE(segment.GetIsRequerOver());
  advertisingId = "ga id&x=1";
  ASSERT_TRUE(StepFramesUntil([&] { return segment.GetIsRequerOver(); }));
  EXPECT_TRUE(segment.GetIsPackB());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Left unescaped, the & and = inside the id would split it into a further query parameter.
  EXPECT_EQ(requests[1].target, "/attr/ga%20id%26x%3D1?app=my%20game%2F1");
  EXPECT_EQ(PackBEvents(), 1);
}

TEST_F(InstallSegment, NoAnswerStopsTheCheckAndTheDebugSwitchStoresTheFlag) {
  // The address names port 1 instead of the test server, so no answer is expected.
  UseConfig(R"({"money_attribute": "http://127.0.0.1:1/review/{0}/"})");
  engine::LogCapture log;
  IsPackAOrPackB segment(host);
  ASSERT_TRUE(StepFramesUntil([&] { return log.Contains("check stopped"); }));
  // A check that got no answer stays unfinished; it isn't taken as a decision for either pack.
  EXPECT_FALSE(segment.GetIsRequerOver());

  auto& menus = MDebug::MenuList();
  ASSERT_FALSE(menus.empty());
  // Takes the last entry of the list, so this relies on nothing else registering a menu after the
  // segment. The label check confirms that it is the right one.
  DebugMenu& entry = menus.back();
  EXPECT_EQ(entry.Label(), "当前A/B状态:False");
  entry.Value = true;  // what a click does before calling the action
  entry.OnClick(entry);
  EXPECT_EQ(platform::Prefs::Instance().GetInt(IsPackAOrPackB::kFlagKey), 1);
}

TEST_F(InstallSegment, TheAdvertisingIdIsStoredOnlyWhenTrackingIsEnabled) {
  for (bool tracking : {false, true}) {
    platform::Prefs::Instance().DeleteAll();
    // The thread is joined inside the source, so the answer has been given by the time the source
    // returns. An id that is still empty is therefore waiting for a frame, not for a slow worker.
    GetADID::SetSource([tracking](GetADID::Answer answer) {
      std::thread([answer, tracking] { answer("gaid-7", tracking); }).join();  // a worker answers
    });
    EXPECT_EQ(GetADID::ADID(), "");
    EXPECT_EQ(platform::Prefs::Instance().GetString(GetADID::kKey), "")
        << "not before the main thread";
    Frames(1);
    EXPECT_EQ(GetADID::ADID(), tracking ? "gaid-7" : "") << tracking;
  }
  // The source is static state; clearing it keeps this lambda from serving later tests.
  GetADID::SetSource(nullptr);
}

}  // namespace
}  // namespace Zelk
