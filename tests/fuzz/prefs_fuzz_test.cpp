// Damaged preference files: the store never crashes; a file that is no JSON object is kept aside
// and the store starts empty, a readable one keeps every entry of a kind it can hold.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"

namespace {

using nlohmann::json;
using platform::Prefs;
using testing_support::ReadFile;
using testing_support::TempFolder;

// Every iteration writes (and flushes) the file once more.
const int kIterations = fuzz::Iterations(300);

bool IsInt32(const json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t{INT_MAX};
  return value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
         value.get<int64_t>() <= INT_MAX;
}

// A file as the store writes it, holding the kinds of entries the program keeps.
std::string SeedFile() {
  TempFolder folder;
  Prefs prefs(folder.Path());
  prefs.SetInt("MSDKAd_IsIVPass", 1);
  prefs.SetInt("MusicVolume", 80);
  prefs.SetInt("min", INT_MIN);
  prefs.SetInt("max", INT_MAX);
  prefs.SetString("PLAYERPREFS_DEVICEID", R"({"deviceid":"abc"})");
  prefs.SetString("tip", "广告没有准备好");
  prefs.SetString("empty", "");
  if (!prefs.Save()) ADD_FAILURE() << "cannot write the seed file";
  return ReadFile(prefs.FilePath());
}

std::vector<std::string> JsonTokens() {
  return {"{",           "}",           "[",
          "]",           "{\"a\":",     "[[",
          "\"k\":1,",    "\"\\u0000\"", "\"\\ud800\"",
          "\"\\u00e9\"", "\"\\x\"",     "true",
          "false",       "null",        "1.5",
          "-0",          "1e999",       "18446744073709551616",
          "//",          "/*",          "\"MusicVolume\": \"loud\","};
}

// One preference file through the store; true when it was damaged.
void LoadOne(const std::string& text, bool& damaged) {
  const json document = json::parse(text, nullptr, false);
  damaged = document.is_discarded() || !document.is_object() || text.size() > Prefs::kMaxFileBytes;
  TempFolder folder;
  folder.Write("prefs.json", text);
  engine::LogCapture log;

  Prefs prefs(folder.Path());
  prefs.HasKey("MusicVolume");  // reads the file

  std::set<std::string> entries = folder.Entries();
  std::set<std::string> kept;  // keys the store holds
  if (damaged) {
    ASSERT_EQ(entries.size(), 1u);
    const std::string aside = *entries.begin();
    EXPECT_TRUE(aside.starts_with("prefs.json.damaged-")) << aside;
    EXPECT_EQ(ReadFile(folder / aside), text);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("is damaged"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside), std::string::npos) << log.Errors()[0];
    for (const char* key : {"MusicVolume", "tip", "min", "a"}) EXPECT_FALSE(prefs.HasKey(key));
  } else {
    EXPECT_EQ(entries, std::set<std::string>{"prefs.json"});
    size_t ignored = 0;
    for (const auto& [key, value] : document.items()) {
      if (value.is_string()) {
        EXPECT_EQ(prefs.GetString(key,
                                  "\x01"
                                  "absent"),
                  value.get<std::string>())
            << key;
        kept.insert(key);
      } else if (IsInt32(value)) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key, -1), value.get<int>()) << key;
        kept.insert(key);
      } else {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        ++ignored;
      }
    }
    EXPECT_EQ(log.Errors().size(), ignored) << "one error line per ignored entry";
  }

  // The store goes on working: a new value is saved and read back beside the kept ones.
  prefs.SetString("fuzz", "值");
  ASSERT_TRUE(prefs.Save());
  Prefs reread(folder.Path());
  EXPECT_EQ(reread.GetString("fuzz"), "值");
  for (const std::string& key : kept) EXPECT_TRUE(reread.HasKey(key)) << key;
}

TEST(FuzzPrefs, DamagedFileIsKeptAsideAndReadableEntriesSurvive) {
  const std::vector<std::string> seeds = {SeedFile(), "{}", "{\"a\": 1, \"a\": \"two\"}"};
  fuzz::Mutator mutator(0x9EF5F11E, JsonTokens());
  int damagedFiles = 0;
  for (int i = 0; i < kIterations; ++i) {
    const std::string text = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
    bool damaged = false;
    LoadOne(text, damaged);
    damagedFiles += damaged ? 1 : 0;
    if (fuzz::StopAtFailure(i, text)) break;
  }
  EXPECT_GT(damagedFiles, 0);
  EXPECT_LT(damagedFiles, kIterations);
}

}  // namespace
