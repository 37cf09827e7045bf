/*
 * Prepares a services test: resources, engine components, a device identity and preferences in a
 * temporary folder, and a default configuration. Tests may swap the configuration with UseConfig
 * before initialising the manager under test, then read back what was written to the outbox in the
 * same folder.
 */
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/device_info.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/prefs/prefs.h"
#include "services/config_manager.h"
#include "services/m_debug.h"
#include "support/test_world.h"

namespace Zelk {

/// A test world with its own data folder (device id, preferences, analytics outbox) and a
/// chosen services configuration.
class ServicesWorld : public TestWorld {
 protected:
  static constexpr const char* kConfig = R"({"bi_name": "dispeller", "libs": {"adjust": {
      "app_id": "app-token-secret", "events": {"open": "tok_open", "noads": "tok_noads",
      "stage_start": "tok_ss", "stage_end": "tok_se", "ad_analysis": "tok_aa"}}}})";

  void SetUp() override {
    TestWorld::SetUp();
    engine::Resources::SetRoot(DISPELLER_SOURCE_DIR "/assets");
    engine::RegisterEngineComponents();
    std::string error;
    // Identity and preferences both use the temporary folder, so a test does not touch the user's
    // own data.
    ASSERT_TRUE(platform::DeviceInfo::Configure({data.Path(), "", false}, error)) << error;
    platform::Prefs::Open(data.Path());
    UseConfig(kConfig);
  }
  static void UseConfig(const char* json) {
    ConfigManager config;
    config.LoadFromText(json, "");
    ConfigManager::SetInstance(std::move(config));
  }
  std::vector<nlohmann::json> OutboxLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(data / "analytics-outbox.jsonl");
    // A file that does not exist gives no lines, whereas a line that is not JSON throws and fails
    // the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::string OutboxText() const {
    std::ifstream in(data / "analytics-outbox.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // As a member it exists before SetUp runs and is destroyed after TearDown.
  testing_support::TempFolder data;
};

}  // namespace Zelk
