#include "profile/player_info.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using dispeller::EnchanceType;
using dispeller::PlayerInfo;
using nlohmann::json;

namespace {

// The element header "<type byte><key>\0" as it appears in a BSON document.
std::string Element(char type, std::string_view key) {
  return std::string(1, type) + std::string(key) + std::string(1, '\0');
}

}  // namespace

TEST(SaveFileFormat, FreshProfileIsOneBsonDocumentWithInt32Fields) {
  const std::string bytes = PlayerInfo{}.ToBson();

  // Any BSON reader sees the record's type and its fields by name.
  json document = json::from_bson(bytes);
  EXPECT_EQ(document["$type"], "PlayerInfo");
  EXPECT_EQ(document["Coin"], 0);
  EXPECT_EQ(document["Diamond"], 0);
  EXPECT_EQ(document["Chapter"], 1);
  EXPECT_EQ(document["UnlockedCharacters"], json::array());
  ASSERT_TRUE(document["enchanceLevels"].is_object());
  EXPECT_EQ(document["enchanceLevels"].size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(document["enchanceLevels"][std::to_string(i)], 0) << i;

  // Integers are int32 elements (type 0x10), the list an array (0x04), the map a document (0x03).
  for (const char* key : {"Coin", "Diamond", "Chapter"})
    EXPECT_NE(bytes.find(Element('\x10', key)), std::string::npos) << key;
  for (int i = 0; i < 16; ++i)
    EXPECT_NE(bytes.find(Element('\x10', std::to_string(i))), std::string::npos) << i;
  EXPECT_NE(bytes.find(Element('\x04', "UnlockedCharacters")), std::string::npos);
  EXPECT_NE(bytes.find(Element('\x03', "enchanceLevels")), std::string::npos);

  std::string error;
  EXPECT_EQ(PlayerInfo::FromBson(bytes, error), PlayerInfo{}) << error;
}

TEST(SaveFileFormat, RoundTripKeepsEveryFieldAndIgnoresBytesAfterTheDocument) {
  PlayerInfo info;
  info.UnlockedCharacters = {"dispeller", "龙骑士"};
  info.Coin = -12;
  info.Diamond = 7;
  info.Chapter = 4;
  info.enchanceLevels[EnchanceType::Rebirth] = 3;
  info.enchanceLevels[EnchanceType::Damage] = 5;

  std::string error;
  const std::string bytes = info.ToBson();
  EXPECT_EQ(PlayerInfo::FromBson(bytes, error), info) << error;
  // An older writer overwrote the file in place, so a longer earlier record may trail it.
  EXPECT_EQ(PlayerInfo::FromBson(bytes + PlayerInfo{}.ToBson() + "tail\x01\x02", error), info)
      << error;
}

TEST(SaveFileFormat, MissingOptionalFieldsTakeTheNewProfileValues) {
  json document = {
      {"$type", "PlayerInfo"}, {"Coin", 250}, {"Chapter", 3}, {"enchanceLevels", {{"2", 4}}}};
  std::vector<uint8_t> bytes = json::to_bson(document);

  std::string error;
  std::optional<PlayerInfo> info =
      PlayerInfo::FromBson(std::string(bytes.begin(), bytes.end()), error);
  ASSERT_TRUE(info) << error;
  PlayerInfo expected;
  expected.Coin = 250;
  expected.Chapter = 3;
  expected.enchanceLevels[EnchanceType::CDR] = 4;
  EXPECT_EQ(*info, expected);
}
