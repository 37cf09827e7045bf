/*
 * Starts the attribution SDK on a temporary data folder and checks its ids, the thread it answers
 * on and the event file it writes. The Options helper takes a clock that a test can replace, so
 * the id delay is checked without waiting. Events are refused until a Start has succeeded.
 */
#include "platform/sdk/attribution_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "platform/device/temp_folder.h"

namespace platform {
namespace {

AttributionSdk::Options Options(std::string token, const std::filesystem::path& folder,
                                double delay = 0.0, std::function<double()> clock = {}) {
  AttributionSdk::Options options;
  options.appToken = std::move(token);
  options.dataFolder = folder;
  options.installSeed = "seed";
  options.deviceIdDelaySeconds = delay;
  options.clock = std::move(clock);
  return options;
}

TEST(AttributionSdk, IdsFollowTheStartAndTheDelay) {
  testing_support::TempFolder data;
  double now = 5.0;
  AttributionSdk sdk;
  EXPECT_FALSE(sdk.AttributionNetwork());
  EXPECT_FALSE(sdk.Start(Options("", data.Path())));
  EXPECT_FALSE(sdk.TrackEvent("tok", {}));
  // The clock reads now by reference. Started at 5.0 with a delay of 2.0, the id is still missing
  // at 6.9 and present at exactly 7.0.
  ASSERT_TRUE(sdk.Start(Options("app", data.Path(), 2.0, [&] { return now; })));
  EXPECT_EQ(sdk.AttributionNetwork(), "Organic");
  now = 6.9;
  EXPECT_FALSE(sdk.Adid());
  now = 7.0;
  ASSERT_TRUE(sdk.Adid());
  EXPECT_EQ(sdk.Adid()->size(), 32u);

  AttributionSdk again;  // the same install gives the same id
  again.Start(Options("app", data.Path()));
  EXPECT_EQ(again.Adid(), sdk.Adid());
}

TEST(AttributionSdk, AdvertisingIdIsAnsweredOnAWorkerThread) {
  testing_support::TempFolder data;
  AttributionSdk sdk;
  sdk.Start(Options("app", data.Path()));
  // The future's get blocks until the callback has run, so the test needs no sleep.
  std::promise<std::pair<std::thread::id, std::string>> answer;
  sdk.GetGoogleAdId([&](std::string id) { answer.set_value({std::this_thread::get_id(), id}); });
  auto [thread, id] = answer.get_future().get();
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(id.size(), 36u);
}

TEST(AttributionSdk, EachEventIsOneWholeJsonLine) {
  testing_support::TempFolder data;
  AttributionSdk sdk;
  AttributionSdk::Options options = Options("app", data.Path());
  options.environment = AttributionEnvironment::Sandbox;
  sdk.Start(options);
  // The line feed must be escaped in the file; a raw one would split the event, and getline would
  // hand the parser half of it.
  ASSERT_TRUE(sdk.TrackEvent("t1", {{"id", "a\"b\nc"}}));
  // Text that is not UTF-8 must not cost the event: its line is still written and still parses.
  ASSERT_TRUE(sdk.TrackEvent("t2", {{"bad", std::string("\xff\xfe", 2)}}));
  std::ifstream in(data / "analytics-outbox.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["callback_params"][0][1], "a\"b\nc");
  EXPECT_EQ(lines[0]["environment"], "sandbox");
  EXPECT_EQ(lines[1]["event_token"], "t2");
}

}  // namespace
}  // namespace platform
