/*
 * Feeds configuration texts to LoadFromText and checks the records, the log and the return value
 * that come out. One sample document is loaded as plain JSON and again after Encrypt, and both
 * loads go through the same set of expectations. The other tests separate two kinds of bad input.
 * A text that can't be read as a whole makes the load fail and leaves the empty configuration,
 * while a bad member or product inside readable JSON costs only that entry and the load still
 * succeeds.
 */
#include "services/config_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace Zelk {
namespace {

// The failure test also searches the logged error for this exact text, so a message that quoted
// the key would be caught there.
constexpr const char* kKey = "0123456789abcdef";

// Two products share pay_type 0 and one has pay_type 1, so numbering per type can be told from
// numbering over the whole list. There is no ironsrc section and no interval, which lets the
// checks cover an absent section and a default.
constexpr const char* kDocument = R"({
  "bi_name": "dispeller", "adjust_attribute": "a/{0}/{1}", "device_list": ["dev1", "dev2"],
  "libs": {
    "adjust": {"app_id": "tok", "events": {"open": "ev1", "stage_start": "ev2"}},
    "max": {"sdk_key": "k", "rewarded_ad_unit_id": "rv", "max_mrec_ad_unit_id": "null"},
    "iap": {"verify_type": 2, "products": [
      {"pay_type": 0, "pay_id": "gold_s", "pay_price": 0.99},
      {"pay_type": 0, "pay_id": "gold_l", "pay_price": 4.99},
      {"pay_type": 1, "pay_id": "noads", "pay_price": 2.99}]}
  }})";

// A failed ASSERT here returns only from this helper. The calling test carries on with its next
// statement.
void ExpectFullDocument(const ConfigManager& c) {
  EXPECT_EQ(c.basic.BIName, "dispeller");
  EXPECT_EQ(c.basic.AdjustAttribute, "a/{0}/{1}");
  // The document sets no interval, so 10 is the default that a successful load fills in. A failed
  // load leaves 0 instead.
  EXPECT_EQ(c.basic.IVInterval, 10);
  ASSERT_TRUE(c.basic.DebugADIDList);
  EXPECT_EQ(*c.basic.DebugADIDList, (std::vector<std::string>{"dev1", "dev2"}));
  EXPECT_TRUE(c.adjust.Vaild);
  EXPECT_EQ(c.adjust.AppID, "tok");
  EXPECT_EQ(c.adjust.events.at("stage_start"), "ev2");
  ASSERT_TRUE(c.adjust.eventKeyList);
  // The document names only two events, so these 18 keys don't come from its events object.
  EXPECT_EQ(c.adjust.eventKeyList->size(), 18u);
  EXPECT_EQ(c.adjust.eventKeyList->front(), "g_player_level");
  EXPECT_TRUE(c.max.Vaild);
  EXPECT_EQ(c.max.RewardedAdUnitId, "rv");
  // The text "null" is kept as an ordinary string and isn't turned into an empty id.
  EXPECT_EQ(c.max.MRecAdUnitId, "null");
  EXPECT_FALSE(c.ironsrc.Vaild);
  EXPECT_EQ(c.iap.Validation, MPayValidation::Custom);
  ASSERT_EQ(c.iap.products.size(), 3u);
  // payIndex starts at 1 and counts within a pay type in document order: gold_s is 1 and gold_l is
  // 2 for type 0, then noads starts again at 1 for type 1.
  EXPECT_EQ(c.iap.products.at("gold_s").payIndex, 1);
  EXPECT_EQ(c.iap.products.at("gold_l").payIndex, 2);
  EXPECT_EQ(c.iap.products.at("noads").payIndex, 1);
  EXPECT_EQ(c.iap.products.at("noads").payType, MPayType::NonConsumable);
  EXPECT_FLOAT_EQ(c.iap.products.at("gold_l").payPrice, 4.99f);
}

TEST(ConfigManager, PlainAndEncryptedDocumentsLoadTheSameRecords) {
  ConfigManager plain;
  ASSERT_TRUE(plain.LoadFromText(kDocument, kKey));
  ExpectFullDocument(plain);

  std::optional<std::string> encrypted = ConfigManager::Encrypt(kDocument, kKey);
  ASSERT_TRUE(encrypted);
  EXPECT_NE(encrypted->front(), '{');
  EXPECT_EQ(ConfigManager::Decrypt(*encrypted, kKey), std::string(kDocument));
  ConfigManager decrypted;
  ASSERT_TRUE(decrypted.LoadFromText(*encrypted, kKey));
  ExpectFullDocument(decrypted);
  EXPECT_EQ(decrypted.JsonNode, plain.JsonNode);
}

// A section that is absent is marked invalid and its optional lists stay unset, but the load as a
// whole still succeeds.
TEST(ConfigManager, OnlyMaxSectionLeavesTheOthersInvalid) {
  ConfigManager c;
  ASSERT_TRUE(c.LoadFromText(R"({"libs": {"max": {"sdk_key": "k"}}})", kKey));
  EXPECT_TRUE(c.max.Vaild);
  EXPECT_FALSE(c.adjust.Vaild);
  EXPECT_FALSE(c.adjust.eventKeyList);
  EXPECT_FALSE(c.iap.Vaild);
  EXPECT_FALSE(c.basic.DebugADIDList);
  EXPECT_EQ(c.basic.BIName, "");
}

// Every unusable resource ends the same way: one error line naming the problem (never the key),
// and the empty configuration a missing resource gives.
TEST(ConfigManager, UnusableTextsFallBackToTheEmptyConfiguration) {
  const std::string good = *ConfigManager::Encrypt(kDocument, kKey);
  std::string badPadding = good;
  // Changing the last cipher block breaks the padding check.
  badPadding[badPadding.size() - 4] = badPadding[badPadding.size() - 4] == 'A' ? 'B' : 'A';
  // This text encrypts and decrypts correctly, so its failure can only come from the JSON step
  // after decryption.
  const std::string notJsonEncrypted = *ConfigManager::Encrypt("version 1", kKey);

  // Each reason is a fragment expected in LoadError, so a case that fails at the wrong step is
  // noticed. Cutting three characters from good leaves a length that is no multiple of four, which
  // stops it at Base64. The four-character text is proper Base64 but carries only three bytes,
  // less than a cipher block, so it gets as far as decryption.
  struct Case {
    const char* name;
    std::string text;
    std::string key;
    const char* reason;
  } cases[] = {
      {"wrong key", good, "fedcba9876543210", "could not be decrypted"},
      {"key setting missing", good, "", "key setting"},
      {"not Base64", "!!not*base64!!", kKey, "not Base64"},
      {"truncated Base64", good.substr(0, good.size() - 3), kKey, "not Base64"},
      {"damaged padding", badPadding, kKey, "could not be decrypted"},
      {"not a whole block", "QUJD", kKey, "could not be decrypted"},
      {"plain JSON broken", R"({"libs": {)", kKey, "not valid JSON"},
      {"decrypts to non-JSON", notJsonEncrypted, kKey, "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    ConfigManager config;
    EXPECT_FALSE(config.LoadFromText(c.text, c.key));
    EXPECT_NE(config.LoadError.find(c.reason), std::string::npos) << config.LoadError;
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("empty configuration"), std::string::npos);
    EXPECT_EQ(log.Errors()[0].find(kKey), std::string::npos);
    EXPECT_FALSE(config.adjust.Vaild);
    EXPECT_FALSE(config.max.Vaild);
    EXPECT_EQ(config.basic.IVInterval, 0);
    EXPECT_TRUE(config.JsonNode.is_null());
  }
}

// Wrong types don't fail the load. A number for bi_name and an array for app_id read as empty, and
// the event with a number is left out while its neighbour stays. Of the products only z has a
// usable pay_type, so it is the first of its type and gets index 1.
TEST(ConfigManager, WrongTypedMembersReadAsAbsent) {
  engine::LogCapture log;
  ConfigManager c;
  ASSERT_TRUE(c.LoadFromText(
      R"({"bi_name": 7, "libs": {"adjust": {"app_id": ["x"], "events": {"open": 1, "ad": "t"}},
          "iap": {"products": [{"pay_type": 9, "pay_id": "x", "pay_price": 1},
                               {"pay_id": "y"}, {"pay_type": 0, "pay_id": "z", "pay_price": 1}]}}})",
      kKey));
  EXPECT_EQ(c.basic.BIName, "");
  EXPECT_EQ(c.adjust.AppID, "");
  EXPECT_EQ(c.adjust.events, (std::map<std::string, std::string>{{"ad", "t"}}));
  ASSERT_EQ(c.iap.products.size(), 1u);
  EXPECT_EQ(c.iap.products.at("z").payIndex, 1);
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(ConfigManager, IntegersOutsideThirtyTwoBitsAreRefusedNotWrapped) {
  // The first two values are plus and minus 2^32, whose low 32 bits are 0. Cut down to an int they
  // would pass for pay_type 0, and the product would wrongly be accepted. The last two look like
  // small integers but are a floating-point number and a string.
  for (const char* type : {"4294967296", "-4294967296", "18446744073709551615", "1.0", "\"0\""}) {
    engine::LogCapture log;
    ConfigManager c;
    const std::string document = std::string(R"({"libs": {"iap": {"verify_type": )") + type +
                                 R"(, "products": [{"pay_type": )" + type +
                                 R"(, "pay_id": "p", "pay_price": 1}]}}})";
    ASSERT_TRUE(c.LoadFromText(document, kKey)) << type;
    EXPECT_TRUE(c.iap.products.empty()) << type;
    EXPECT_EQ(c.iap.Validation, MPayValidation::None) << type;
    EXPECT_EQ(log.Errors().size(), 2u) << type;  // verify_type, then the product
  }
}

TEST(ConfigManager, ADeeplyNestedProductGivesOneShortErrorLine) {
  // The bad pay_type is 200,000 characters long. The error line must stay under 200, so it can't
  // quote the value and has to identify the product by its pay_id. The product after it must still
  // load.
  constexpr int kDepth = 100000;
  std::string nested = std::string(kDepth, '[') + std::string(kDepth, ']');
  std::string document = R"({"libs": {"iap": {"products": [{"pay_type": )" + nested +
                         R"(, "pay_id": "deep", "pay_price": 1}, {"pay_type": 0, "pay_id": "ok",
                         "pay_price": 1}]}}})";
  engine::LogCapture log;
  ConfigManager c;
  ASSERT_TRUE(c.LoadFromText(document, kKey));
  EXPECT_EQ(c.iap.products.size(), 1u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_LT(log.Errors()[0].size(), 200u) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("\"deep\""), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace Zelk
