/*
 * Drives the tracking manager through its Track calls and checks the two places where an event
 * leaves a trace: a JSON line in the outbox file and a line in the captured log. The services
 * configuration in place when Init runs decides which implementation receives the events, so a
 * test that needs a different one replaces it first. An event's key is looked up among the
 * configured tokens, and a key without a token is logged as an error and never reaches the outbox.
 */
#include "services/m_tracking_mgr.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "services/m_adjust_tacking_impl.h"
#include "services_fixture.h"

namespace Zelk {
namespace {

using Json = nlohmann::json;

class Tracking : public ServicesWorld {
 protected:
  // Indexing a const JSON object does not insert a missing key, so the line passed in must already
  // hold "callback_params".
  Json Params(const Json& line) { return line["callback_params"]; }
};

TEST_F(Tracking, EventsReachTheOutboxWithTokensAndOrderedParameters) {
  MTrackingMgrEx tracking;
  tracking.Init(nullptr);
  ASSERT_TRUE(tracking.GetTracking<MAdjustTackingImpl>());
  tracking.TrackOpen();
  // The second argument, false, selects "noads" instead of "ad"; the first, true, is sent as type
  // "1".
  tracking.TrackAdEvent(true, false, "Rebirth");
  tracking.TrackAdTrackingEvent(MTrackingMgrEx::AdState::IV_InCold, "p", true);
  tracking.TrackEvent("stage_start", {});

  std::vector<Json> lines = OutboxLines();
  // Ends the test when a line is missing, because the checks below index up to lines[3].
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event_token"], "tok_open");
  EXPECT_EQ(Params(lines[0]), Json::array());
  EXPECT_EQ(lines[1]["event_token"], "tok_noads");
  EXPECT_EQ(Params(lines[1]), Json::parse(R"([["id","Rebirth"],["type","1"]])"));
  EXPECT_EQ(Params(lines[2]), Json::parse(R"([["id","p"],["name","IV_InCold"],["type","1"]])"));
  EXPECT_EQ(lines[3]["event_token"], "tok_ss");
  EXPECT_EQ(Params(lines[3]), Json::array());
  EXPECT_EQ(lines[0]["environment"], "production");
  // The app token is deployment data and stays out of the outbox.
  EXPECT_EQ(OutboxText().find("app-token-secret"), std::string::npos);
}

TEST_F(Tracking, UnknownEventKeyIsLoggedAndDropped) {
  engine::LogCapture log;
  MTrackingMgrEx tracking;
  tracking.Init(nullptr);
  tracking.TrackStageEnd("3", "95", 1, 2);  // "stage_end" is mapped
  tracking.TrackDeeplink();                 // "deeplink" is not
  std::vector<Json> lines = OutboxLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Params(lines[0]),
            Json::parse(R"([["id","3"],["time","95"],["result","1"],["reason","2"]])"));
  EXPECT_TRUE(log.Contains("TrackEvent 错误的key:deeplink"));
}

class GlobalParamsTracking : public MTrackingMgrEx {
 public:
  // "test" is not an accepted parameter name, so the manager complains about it once per event but
  // keeps the pair.
  MEventParams OnTrackingGlobalParams() override { return {{"test", "test"}}; }
};

TEST_F(Tracking, GlobalPairsComeFirstAndUnknownKeysAreReportedButSent) {
  engine::LogCapture log;
  GlobalParamsTracking tracking;
  tracking.Init(nullptr);
  tracking.TrackAdEvent(false, true, "x");  // "ad" is not mapped: checked, then dropped
  tracking.TrackAdTrackingEvent(MTrackingMgrEx::AdState::RV_OK, "x", false);
  EXPECT_EQ(log.Errors().size(), 3u);  // two key complaints and one unmapped event
  EXPECT_TRUE(log.Contains("打点内容Key错误test"));
  std::vector<Json> lines = OutboxLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Params(lines[0])[0], Json::parse(R"(["test","test"])"));
}

TEST_F(Tracking, WithoutAnAppTokenEventsAreOnlyLogged) {
  // Replaces the fixture's configuration before Init; with no "adjust" entry the stub
  // implementation is attached instead.
  UseConfig(R"({"libs": {"max": {}}})");
  engine::LogCapture log;
  MTrackingMgrEx tracking;
  tracking.Init(nullptr);
  EXPECT_FALSE(tracking.GetTracking<MAdjustTackingImpl>());
  ASSERT_TRUE(tracking.GetTracking<MStubTackingImpl>());
  tracking.TrackAdEvent(true, true, "Rebirth");
  EXPECT_TRUE(log.Contains("TrackEvent:ad  (id, Rebirth)(type, 1)"));
  EXPECT_TRUE(OutboxLines().empty());
}

TEST_F(Tracking, OutboxThatCannotBeWrittenLosesTheEventWithAnError) {
  // A directory cannot be opened for appending, which forces the write error.
  std::filesystem::create_directory(data / "analytics-outbox.jsonl");  // a folder in its place
  engine::LogCapture log;
  MTrackingMgrEx tracking;
  tracking.Init(nullptr);
  tracking.TrackOpen();
  EXPECT_TRUE(log.Contains("cannot append"));
}

}  // namespace
}  // namespace Zelk
