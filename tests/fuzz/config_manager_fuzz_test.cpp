// Damaged services configurations: loading never crashes, a document that cannot be read gives
// the empty configuration with one error line, every error line stays short, and a readable one
// holds only products a purchase can use. The encrypted form of a document loads the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "services/config_manager.h"
#include "services/m_debug.h"

namespace {

using Zelk::ConfigManager;

// Each pass damages one of two seed documents, taken in turn, and hands it to LoadOne, which loads
// it into a new ConfigManager under a log capture. A refused load is checked for its single error
// and its empty state, and ends there. An accepted one goes through ExpectUsable, then is
// encrypted with the same key and loaded into a second ConfigManager, whose product ids, name and
// events must equal the first one's.
const int kIterations = fuzz::Iterations(300);
constexpr const char* kKey = "0123456789abcdef";

std::vector<std::string> Tokens() {
  return {"{",
          "}",
          "[",
          "]",
          "\"libs\":",
          "\"iap\":",
          "\"products\":",
          "\"pay_type\":",
          "\"pay_id\":",
          "\"pay_price\":",
          "\"max\":",
          "\"adjust\":",
          "\"events\":",
          "\"device_list\":",
          "4294967296",
          "-1",
          "2",
          "1e400",
          "null",
          "\"verify_type\":"};
}

// The enums are compared as integers because a number cast to an enum can hold a value that no
// enumerator names. The equal sizes catch an id listed without a product kept for it.
void ExpectUsable(const ConfigManager& config) {
  for (const auto& [id, item] : config.iap.products) {
    const int type = static_cast<int>(item.payType);
    EXPECT_TRUE(type >= 0 && type <= 2) << id;
    EXPECT_GE(item.payIndex, 1) << id;
  }
  const int validation = static_cast<int>(config.iap.Validation);
  EXPECT_TRUE(validation >= 0 && validation <= 2);
  EXPECT_EQ(config.iap.productIds.size(), config.iap.products.size());
}

void LoadOne(const std::string& text) {
  engine::LogCapture log;
  ConfigManager plain;
  const bool loaded = plain.LoadFromText(text, kKey);
  for (const std::string& line : log.Errors())
    EXPECT_LE(line.size(), Zelk::MDebug::kMaxLineBytes + 64) << fuzz::Shown(line, 200);
  if (!loaded) {
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(plain.iap.products.empty());
    EXPECT_FALSE(plain.max.Vaild);
    return;
  }
  ExpectUsable(plain);
  // Testing empty() first matters: front() on an empty string is undefined.
  if (text.empty() || text.front() != '{') return;
  std::optional<std::string> encrypted = ConfigManager::Encrypt(text, kKey);
  // ASSERT leaves LoadOne here, so the empty optional is not dereferenced below.
  ASSERT_TRUE(encrypted);
  ConfigManager decrypted;
  ASSERT_TRUE(decrypted.LoadFromText(*encrypted, kKey));
  EXPECT_EQ(decrypted.iap.productIds, plain.iap.productIds);
  EXPECT_EQ(decrypted.basic.BIName, plain.basic.BIName);
  EXPECT_EQ(decrypted.adjust.events, plain.adjust.events);
}

TEST(FuzzConfigManager, DamagedDocumentsLoadSafely) {
  const std::vector<std::string> seeds = {
      testing_support::ReadFile(DISPELLER_SOURCE_DIR "/assets/ConfigData_Android.json"),
      R"({"bi_name": "d", "device_list": ["a"], "libs": {"iap": {"verify_type": 1,
          "products": [{"pay_type": 0, "pay_id": "a", "pay_price": 0.99},
                       {"pay_type": 2, "pay_id": "b", "pay_price": 9.99}]}}})"};
  fuzz::Mutator mutator(0xC0F16, Tokens());
  for (int i = 0; i < kIterations; ++i) {
    const std::string text = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
    LoadOne(text);
    // An ASSERT inside LoadOne returns only from LoadOne, so the loop itself has to decide whether
    // to stop.
    if (fuzz::StopAtFailure(i, text)) break;
  }
}

}  // namespace
