/*
 * Checks the preference store against real files in a temporary folder. A typical test sets values
 * through one Prefs, calls Save and opens a second Prefs on the same folder, so what it compares
 * has been through prefs.json and not just memory. The fixture also captures the log, because
 * refused text, failed saves and damaged files are judged by their messages as well as by return
 * values. A damaged file must be kept unchanged under another name, and the shared Instance must
 * follow the folder opened last.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"

using platform::Prefs;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// GoogleTest builds a new fixture for each test, so neither files nor captured log lines carry
// over to the next one.
class PrefsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  engine::LogCapture log;
};

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

TEST_F(PrefsTest, SavedValuesReadBackInANewStore) {
  {
    Prefs prefs(folder.Path());
    prefs.SetInt("MSDKAd_IsIVPass", 1);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetString("PLAYERPREFS_DEVICEID", R"({"deviceid":"abc"})");
    prefs.SetString("tip", "广告没有准备好");
    // An empty string is a stored value, not a missing one: below, HasKey finds it and GetString
    // ignores the default it is given.
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
  }
  Prefs reread(folder.Path());
  EXPECT_EQ(reread.GetInt("MSDKAd_IsIVPass"), 1);
  EXPECT_EQ(reread.GetInt("min"), INT_MIN);
  EXPECT_EQ(reread.GetInt("max"), INT_MAX);
  EXPECT_EQ(reread.GetString("PLAYERPREFS_DEVICEID"), R"({"deviceid":"abc"})");
  EXPECT_EQ(reread.GetString("tip"), "广告没有准备好");
  EXPECT_TRUE(reread.HasKey("empty"));
  EXPECT_EQ(reread.GetString("empty", "default"), "");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsTest, MissingKeysAndOtherKindsGiveTheDefault) {
  Prefs prefs(folder.Path());
  prefs.SetInt("number", 7);
  prefs.SetString("text", "7");
  EXPECT_EQ(prefs.GetInt("absent", 3), 3);
  EXPECT_EQ(prefs.GetString("absent", "x"), "x");
  // The text "7" is not converted to a number; asking for the wrong kind counts as a miss.
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetString("number", "none"), "none");
  // Setting the other kind replaces the value.
  prefs.SetString("number", "now text");
  EXPECT_EQ(prefs.GetInt("number", -1), -1);
  EXPECT_EQ(prefs.GetString("number"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs prefs(folder.Path());
  prefs.SetInt("a", 1);
  prefs.SetString("b", "two");
  prefs.DeleteKey("a");
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save());

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save());
  Prefs reread(folder.Path());
  EXPECT_FALSE(reread.HasKey("b"));
}

TEST_F(PrefsTest, ChangesStayInMemoryUntilSave) {
  Prefs prefs(folder.Path());
  prefs.SetInt("kept", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("unsaved", 2);
  Prefs other(folder.Path());
  EXPECT_TRUE(other.HasKey("kept"));
  EXPECT_FALSE(other.HasKey("unsaved"));
}

TEST_F(PrefsTest, SaveBeforeAnyReadKeepsTheStoredValues) {
  {
    Prefs prefs(folder.Path());
    prefs.SetInt("kept", 5);
    ASSERT_TRUE(prefs.Save());
  }
  // This store saves without being asked for a value first. If Save wrote only its untouched
  // memory, the file would come out empty and the 5 would be gone.
  Prefs untouched(folder.Path());
  ASSERT_TRUE(untouched.Save());
  EXPECT_EQ(Prefs(folder.Path()).GetInt("kept"), 5);
}

TEST_F(PrefsTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  Prefs prefs(folder.Path());
  prefs.SetInt("round", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("round", 2);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"prefs.json"}));
  EXPECT_EQ(Prefs(folder.Path()).GetInt("round"), 2);
}

TEST_F(PrefsTest, SaveCreatesAMissingDataFolder) {
  Prefs prefs(folder / "nested" / "data");
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "nested" / "data" / "prefs.json"));
}

TEST_F(PrefsTest, FailedSaveReportsAndKeepsTheValues) {
  // With a regular file at the folder's path, nothing can be created below it, so the save fails
  // whatever rights the test runs with.
  folder.Write("blocker", "a file where the data folder should be");
  Prefs prefs(folder / "blocker");
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(StartsWith(log.Errors()[0], "Prefs: preferences were not saved"));
  EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST_F(PrefsTest, StoreWithoutAFolderRefusesToSave) {
  Prefs prefs{std::filesystem::path()};
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("no data folder"));
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsRefused) {
  Prefs prefs(folder.Path());
  // The bytes FF and FE occur in no valid UTF-8 text. The value is refused in SetString, so the
  // Save below still succeeds without it.
  prefs.SetString("bad", "\xff\xfe");
  EXPECT_FALSE(prefs.HasKey("bad"));
  EXPECT_TRUE(log.Contains("not valid UTF-8"));
  EXPECT_TRUE(prefs.Save());
}

class PrefsDamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsDamagedFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
  const std::string damaged = GetParam();
  folder.Write("prefs.json", damaged);
  Prefs prefs(folder.Path());
  EXPECT_FALSE(prefs.HasKey("a"));

  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Errors()[0].find("is damaged") != std::string::npos) << log.Errors()[0];
  auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 1u);
  const std::string aside = *entries.begin();
  EXPECT_TRUE(StartsWith(aside, "prefs.json.damaged-")) << aside;
  EXPECT_TRUE(log.Errors()[0].find(aside) != std::string::npos) << "the error names the kept file";
  EXPECT_EQ(ReadFile(folder / aside), damaged);

  // Saving afterwards must create a new prefs.json and leave the kept copy alone.
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadFile(folder / aside), damaged);
  EXPECT_EQ(Prefs(folder.Path()).GetInt("a"), 1);
}

// Besides broken syntax, the list has an empty file, documents that are valid JSON but no object
// ([1, 2, 3] and "text"), and 1e999, which is beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamagedFileTest,
                         ::testing::Values("", "{\"a\": 1", "not json at all", "[1, 2, 3]",
                                           "\"text\"", "{\"a\": 1} trailing", "{\"a\": 1e999}"));

TEST_F(PrefsTest, DamagedTwiceInOneSecondKeepsBothFiles) {
  folder.Write("prefs.json", "first");
  // HasKey makes sure the store has read the file and moved it aside before the next one is
  // written. The two kept names must differ even within one second, or the second file would
  // replace the first.
  Prefs(folder.Path()).HasKey("a");
  folder.Write("prefs.json", "second");
  Prefs(folder.Path()).HasKey("a");
  auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 2u);
  std::set<std::string> contents;
  for (const auto& name : entries) contents.insert(ReadFile(folder / name));
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, EntriesOfOtherKindsAreIgnoredWithAnError) {
  folder.Write("prefs.json",
               R"({"int": 4, "text": "t", "real": 1.5, "list": [1], "flag": true,
                   "huge": 4294967296, "negative": -2147483648})");
  Prefs prefs(folder.Path());
  EXPECT_EQ(prefs.GetInt("int"), 4);
  EXPECT_EQ(prefs.GetString("text"), "t");
  EXPECT_EQ(prefs.GetInt("negative"), INT_MIN);
  // huge is 2^32 and does not fit an int, while -2147483648 is exactly INT_MIN and is accepted.
  // The log must name each refused key in quotes, with four errors in all.
  for (const char* key : {"real", "list", "flag", "huge"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
  }
  EXPECT_EQ(log.Errors().size(), 4u);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"prefs.json"}))
      << "a readable file is not set aside";
}

TEST_F(PrefsTest, InstanceFollowsTheFolderItIsOpenedOn) {
  TempFolder other;
  Prefs::Open(folder.Path()).SetInt("where", 1);
  ASSERT_TRUE(Prefs::Instance().Save());
  EXPECT_EQ(Prefs::Instance().FilePath(), folder / "prefs.json");

  Prefs::Open(other.Path());
  EXPECT_FALSE(Prefs::Instance().HasKey("where"));
  Prefs::Open(folder.Path());
  EXPECT_EQ(Prefs::Instance().GetInt("where"), 1);
}
