// Damaged save files: the profile reader never crashes; a file it cannot use is kept aside and
// the run goes on with a new, usable profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "profile/player.h"
#include "profile/player_info.h"

namespace dispeller {
namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::TempFolder;

const int kDecoderIterations = fuzz::Iterations(10000);
// Every iteration writes (and flushes) a new profile to disk.
const int kFileIterations = fuzz::Iterations(250);

std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string Bson(const json& document) {
  std::vector<uint8_t> bytes = json::to_bson(document);
  return {bytes.begin(), bytes.end()};
}

PlayerInfo RichProfile() {
  PlayerInfo info;
  info.Coin = 123456;
  info.Diamond = -7;
  info.Chapter = 9;
  info.UnlockedCharacters = {"dispeller", "驱魔者", ""};
  info.enchanceLevels[EnchanceType::Luck] = 3;
  info.enchanceLevels[EnchanceType::Rebirth] = 1;
  return info;
}

std::vector<std::string> Seeds() {
  return {PlayerInfo{}.ToBson(), RichProfile().ToBson(),
          RichProfile().ToBson() + std::string(40, '\x7f')};
}

// BSON's element types, lengths at the limits and the record's own names.
std::vector<std::string> BsonTokens() {
  std::vector<std::string> tokens = {Le32(0),
                                     Le32(4),
                                     Le32(5),
                                     Le32(0x7fffffff),
                                     Le32(0x80000000),
                                     Le32(0xffffffff),
                                     Le32(1u << 30),
                                     std::string("\x03"
                                                 "a\0",
                                                 3),
                                     std::string("\x04"
                                                 "0\0",
                                                 3),
                                     std::string("\x05\0\0\0\0", 5),
                                     "$type",
                                     "PlayerInfo",
                                     "Coin",
                                     "Diamond",
                                     "Chapter",
                                     "UnlockedCharacters",
                                     "enchanceLevels",
                                     "16",
                                     "-1",
                                     "01"};
  for (char type : {'\x01', '\x02', '\x03', '\x04', '\x05', '\x07', '\x08', '\x09', '\x0a', '\x10',
                    '\x11', '\x12', '\x13', '\x7f', '\xff'})
    tokens.emplace_back(1, type);
  return tokens;
}

// Values a hand edit or another program might put in a field of the record.
std::vector<json> OddValues() {
  return {json(0),
          json(-1),
          json(std::numeric_limits<int32_t>::max()),
          json(std::numeric_limits<int32_t>::min()),
          json(int64_t{1} << 31),
          json(-(int64_t{1} << 31) - 1),
          json(std::numeric_limits<int64_t>::min()),
          json(2.0),
          json(-0.5),
          json("100"),
          json(""),
          json(true),
          json(nullptr),
          json::array(),
          json::array({1, "a"}),
          json::object(),
          json::object({{"16", 1}}),
          json::object({{"3", "2"}}),
          json::binary({1, 2, 3})};
}

// A field of the fresh or the rich record replaced, removed, added or wrapped.
std::string MutatedDocument(fuzz::Rng& rng) {
  json document = json::from_bson(rng.OneIn(2) ? PlayerInfo{}.ToBson() : RichProfile().ToBson());
  static const std::vector<std::string> fields = {
      "$type", "UnlockedCharacters", "Coin", "Diamond", "Chapter", "enchanceLevels", "Extra"};
  static const std::vector<json> odd = OddValues();
  const std::string& field = rng.Pick(fields);
  switch (rng.Below(5)) {
    case 0:
      document.erase(field);
      break;
    case 1:
      document[field] = rng.Pick(odd);
      break;
    case 2:  // one enhancement level or key
      document["enchanceLevels"][std::to_string(static_cast<int>(rng.Below(20)) - 2)] =
          rng.Pick(odd);
      break;
    case 3:  // one entry of the character list
      document["UnlockedCharacters"].push_back(rng.Pick(odd));
      break;
    default:  // nested a few levels deeper
      for (size_t depth = 1 + rng.Below(12); depth > 0; --depth)
        document[field] =
            json::object({{"a", document.contains(field) ? document[field] : json(1)}});
      break;
  }
  return Bson(document);
}

std::string Mutant(fuzz::Mutator& mutator, const std::vector<std::string>& seeds, int i) {
  if (i % 4 == 0) return MutatedDocument(mutator.rng());
  std::string bytes = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
  // Half the time the stated length is made to fit again, so the reader gets past it.
  if (mutator.rng().OneIn(2) && bytes.size() >= 4)
    bytes.replace(0, 4, Le32(static_cast<uint32_t>(bytes.size())));
  return bytes;
}

// A profile the game can play with: a real chapter and every enhancement, and a file written
// from it reads back the same.
void ExpectUsable(const PlayerInfo& info) {
  EXPECT_GE(info.Chapter, 1);
  ASSERT_EQ(info.enchanceLevels.size(), static_cast<size_t>(kEnchanceTypeCount));
  for (EnchanceType type : kAllEnchanceTypes) EXPECT_TRUE(info.enchanceLevels.contains(type));
  std::string error;
  std::optional<PlayerInfo> again = PlayerInfo::FromBson(info.ToBson(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(*again, info);
}

TEST(FuzzSaveFile, DecoderGivesAUsableProfileOrAReason) {
  const std::vector<std::string> seeds = Seeds();
  fuzz::Mutator mutator(0x5A7EF11E, BsonTokens());
  int accepted = 0;
  for (int i = 0; i < kDecoderIterations; ++i) {
    const std::string bytes = Mutant(mutator, seeds, i);
    std::string error;
    std::optional<PlayerInfo> info = PlayerInfo::FromBson(bytes, error);
    if (info) {
      ++accepted;
      ExpectUsable(*info);
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one log line: " << error;
    }
    if (fuzz::StopAtFailure(i, bytes)) break;
  }
  // Both outcomes must have been reached, or the mutants say nothing about the reader.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kDecoderIterations);
}

// One save file through the program's profile loader.
void LoadOne(const std::string& bytes) {
  std::string ignored;
  std::optional<PlayerInfo> readable = PlayerInfo::FromBson(bytes, ignored);
  if (bytes.size() > Player::kMaxSaveBytes) readable.reset();
  // A chapter beyond the playable ones is lowered on load, with a line.
  const bool lowered = readable && readable->Chapter > Player::kMaxChapter;
  if (lowered) readable->Chapter = Player::kMaxChapter;
  TempFolder folder;
  folder.Write("save.db", bytes);
  engine::LogCapture log;

  Player player(folder.Path());

  std::set<std::string> entries = folder.Entries();
  if (readable) {
    EXPECT_EQ(player.playerInfo, *readable);
    EXPECT_EQ(entries, std::set<std::string>{"save.db"});
    EXPECT_EQ(ReadFile(folder / "save.db"), bytes) << "a readable file is left as it is";
    EXPECT_EQ(log.Errors().size(), lowered ? 1u : 0u);
  } else {
    EXPECT_EQ(player.playerInfo, PlayerInfo{});
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(entries.erase("save.db"));
    const std::string aside = *entries.begin();
    EXPECT_TRUE(aside.starts_with("save.db.damaged-")) << aside;
    EXPECT_EQ(ReadFile(folder / aside), bytes) << "the damaged file is kept unchanged";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("存档已损坏"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside), std::string::npos) << log.Errors()[0];
    std::string error;
    std::optional<PlayerInfo> written = PlayerInfo::FromBson(ReadFile(folder / "save.db"), error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, PlayerInfo{}) << "the new profile is on disk";
  }
  ExpectUsable(player.playerInfo);

  // The profile goes on to be saved and read back like any other.
  player.playerInfo.Coin = 42;
  ASSERT_TRUE(player.Save());
  EXPECT_EQ(Player(folder.Path()).playerInfo, player.playerInfo);
}

TEST(FuzzSaveFile, DamagedFileIsKeptAsideAndANewProfileStarts) {
  const std::vector<std::string> seeds = Seeds();
  fuzz::Mutator mutator(0xDA3A6ED, BsonTokens());
  for (int i = 0; i < kFileIterations; ++i) {
    const std::string bytes = Mutant(mutator, seeds, i);
    LoadOne(bytes);
    if (fuzz::StopAtFailure(i, bytes)) break;
  }
}

}  // namespace
}  // namespace dispeller
