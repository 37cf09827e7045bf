// The services as the real program starts them: a headless --debug run on a test device opens
// the debug menu with the ad entries and the log switch, shows the log viewer, and runs a test
// purchase whose receipt goes over libcurl to a loopback verification server; a configuration
// with a product nested very deep starts with one error line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/temp_folder.h"
#include "support/loopback_server.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Find;
using testing_support::LoopbackServer;
using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

// Sets an environment variable for the programs this test starts, and restores it.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object, as a string literal
  // does. A started program takes over the environment of that moment, so the object has to exist
  // before `RunProgram` is called.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string at once, since the memory `getenv` points to may
    // change with the `setenv` that follows.
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is removed again instead of being left behind empty; the
  // optional tells the two cases apart.
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The built assets with another services configuration; the rest is linked.
std::filesystem::path AssetsWithConfig(const TempFolder& folder, const std::string& config) {
  namespace fs = std::filesystem;
  const fs::path built = DISPELLER_ASSETS_DIR;
  const fs::path root = folder / "assets";
  fs::create_directories(root);
  // The configuration must not be linked: the write below would follow the link and overwrite the
  // built file. A link stores its target as given, so the built assets path has to be absolute for
  // the links to resolve from the temporary folder.
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename() != "ConfigData_Android.json")
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // path is returned.
  std::ofstream(root / "ConfigData_Android.json", std::ios::binary) << config;
  return root;
}

TEST(ServicesRun, DebugMenuHasTheAdEntriesTheLogViewerAndAVerifiedTestPurchase) {
  LoopbackServer server;
  server.Route("/event/google_iap/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":0})", "application/json");
  });
  server.Start();
  // Points the program at the server above; it must be in place before the run starts, and the
  // server must already be started for its address to be of use.
  ScopedEnvironment verifyUrl("DISPELLER_VERIFY_URL", server.Url("/event/google_iap/"));

  TempFolder data;
  // The order matters: the menu opens at 240, the log viewer at 260, and the viewer is closed at
  // 290, before the purchase entry is clicked at 300.
  auto script = data.Write("input.jsonl", R"({"frame":240,"type":"click","target":"BtnDebug"})"
                                          "\n"
                                          R"({"frame":260,"type":"click","target":"日志开关"})"
                                          "\n"
                                          R"({"frame":290,"type":"click","target":"Btn_Close"})"
                                          "\n"
                                          R"({"frame":300,"type":"click","target":"购买测试"})"
                                          "\n");
  // 1500 frames leave 1200 after the purchase click for the receipt to travel to the server and
  // the answer to come back.
  auto result = RunProgram("--headless --debug --frames 1500 --data-dir " +
                           Quote(data.Path().string()) + " --input " + Quote(script.string()) +
                           " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");

  int menu = Find(log, "DebugMenu buttons:");
  ASSERT_GE(menu, 0) << result.output;
  for (const char* entry : {"日志开关", "广告测试切换", "插屏免广告:False", "激励免广告:False"})
    EXPECT_NE(log[menu].text.find(entry), std::string::npos) << entry << ": " << log[menu].text;

  // The search starts at the menu's line, so an earlier match does not count.
  int shown = Find(log, "Reporter shown:", menu);
  ASSERT_GE(shown, 0);
  EXPECT_EQ(log[shown].frame, 260);
  EXPECT_EQ(log[shown].text.find("Reporter shown: 0 "), std::string::npos) << log[shown].text;
  EXPECT_GE(Find(log, "Reporter closed", shown), 0);

  int verified = Find(log, "GoogleIap Validator Success ! ");
  ASSERT_GE(verified, 0) << ReadFile(data / "run.log");
  int request = Find(log, "HttpClient: POST " + server.Url("/event/google_iap/") + " answered 200");
  ASSERT_GE(request, 0);
  // The request's own log line has to name libcurl, which shows that the real transport carried
  // it.
  EXPECT_NE(log[request].text.find("libcurl/"), std::string::npos) << log[request].text;
  EXPECT_GE(Find(log, "SetProductSuccess dispeller.gems.small", verified), 0);
  // Exactly one request: the receipt is neither lost nor sent twice.
  ASSERT_EQ(server.Requests().size(), 1u);
  // The receipt's secrets reached the server, never the log.
  nlohmann::json body = nlohmann::json::parse(server.Requests()[0].body);
  // The value is taken from the body the server received, so the search below looks for the very
  // text that was sent. A body without a signature fails here, as null does not convert to a
  // string.
  const std::string signature = body["signature"];
  const std::string text = ReadFile(data / "run.log");
  EXPECT_EQ(text.find(signature), std::string::npos);
  EXPECT_EQ(text.find("stub-token-"), std::string::npos);
  EXPECT_EQ(ReadFile(data / "analytics-outbox.jsonl").find("stub-token-"), std::string::npos);
}

TEST(ServicesRun, AProductNestedVeryDeepStartsWithOneErrorLine) {
  TempFolder folder;
  constexpr int kDepth = 100000;
  // The shipped configuration with one more product in front, nested that deep.
  std::string config =
      ReadFile(std::filesystem::path(DISPELLER_ASSETS_DIR) / "ConfigData_Android.json");
  const size_t products = config.find("\"products\": [");
  ASSERT_NE(products, std::string::npos);
  // The searched text is 13 characters long, so the insertion lands right behind the opening
  // bracket. Equal numbers of opening and closing brackets keep the JSON valid, leaving depth as
  // the only thing wrong, and the trailing comma joins the new product to those already listed.
  config.insert(products + 13, R"({"pay_type": )" + std::string(kDepth, '[') +
                                   std::string(kDepth, ']') +
                                   R"(, "pay_id": "deep", "pay_price": 1}, )");
  auto assets = AssetsWithConfig(folder, config);
  auto result = RunProgram("--headless --frames 30 --assets " + Quote(assets.string()) +
                           " --data-dir " + Quote((folder / "data").string()) + " --log " +
                           Quote((folder / "run.log").string()));
  // The output is cut to 2000 characters because the configuration holds a product of more than
  // 200000, which a failure message could otherwise repeat.
  ASSERT_EQ(result.exitStatus, 0) << result.output.substr(0, 2000);
  auto log = ReadLog(folder / "run.log");
  // "Attribution:" is an error-level line on every start, by design.
  std::vector<const testing_support::LogLine*> errors;
  for (const auto& line : log)
    if (line.level == "E" && line.text.find("Attribution:") == std::string::npos)
      errors.push_back(&line);
  ASSERT_EQ(errors.size(), 1u) << ReadFile(folder / "run.log").substr(0, 2000);
  // Products are counted from 1 here, and the deep one was inserted in front, hence "product 1".
  EXPECT_NE(errors[0]->text.find("ConfigManager: product 1 \"deep\" skipped"), std::string::npos)
      << errors[0]->text;
  // The line may name the product but must not quote its contents, which would run to 200000
  // brackets.
  EXPECT_LT(errors[0]->text.size(), 200u);
  EXPECT_GE(Find(log, "新创建界面：MainView"), 0) << "the game started";
}

TEST(ServicesRun, TheTestSceneStartsItsOwnManagersAndTheSocialAddOn) {
  TempFolder data;
  auto script = data.Write("input.jsonl", R"({"frame":200,"type":"click","target":"Btn_Track"})"
                                          "\n"
                                          R"({"frame":210,"type":"click","target":"Btn_ShowRV"})"
                                          "\n");
  auto result = RunProgram("--headless --scene ZelkFramework/TestSDK --frames 420 --data-dir " +
                           Quote(data.Path().string()) + " --input " + Quote(script.string()) +
                           " --log " + Quote((data / "run.log").string()));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  auto log = ReadLog(data / "run.log");
  EXPECT_GE(Find(log, "MStubAdImpl userId:"), 0);
  EXPECT_GE(Find(log, "假装 Rewarded 开始播放"), 0);
  EXPECT_GE(Find(log, "deeplink:"), 0);
  // Events with parameters carry the test pair first; "deeplink" went out once.
  int withPair = 0, deeplinks = 0;
  std::istringstream outbox(ReadFile(data / "analytics-outbox.jsonl"));
  for (std::string line; std::getline(outbox, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    // The comparison adds 1 or 0. An event without a token reads as null, which equals no string
    // and adds nothing.
    deeplinks += event["event_token"] == "ev0dl1";
    // A missing parameter list reads as null, and null counts as empty, so such events are passed
    // over.
    if (!event["callback_params"].empty()) {
      EXPECT_EQ(event["callback_params"][0], nlohmann::json::array({"test", "test"})) << line;
      ++withPair;
    }
  }
  // Guards the check inside the loop, which would pass unnoticed if no event carried parameters.
  EXPECT_GE(withPair, 1);
  EXPECT_EQ(deeplinks, 1);
}

}  // namespace
