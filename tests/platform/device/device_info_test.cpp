/*
 * Checks how device facts are worked out from the settings, the data folder and the environment.
 * Opening a DeviceInfo creates the data folder if needed, loads or makes the device id kept there,
 * and takes the language from the settings or else the environment. The environment comes in as a
 * lookup function, so the tests pass made-up variables and do not depend on the machine. Open
 * returns a value of its own, while Configure changes the one shared object that Current refers
 * to.
 */
#include "platform/device/device_info.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/device/device_id.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"

using platform::DeviceInfo;
using platform::DeviceSettings;
using platform::SystemLanguage;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// The returned function owns the map, so it may outlive the call. A name that is not in the map
// gives nullopt, which stands for an unset variable.
platform::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// Builds settings from just the fields that these tests vary and leaves the others at their
// defaults.
DeviceSettings In(const std::filesystem::path& dataDir, std::string languageCode = {},
                  bool developmentBuild = false) {
  DeviceSettings settings;
  settings.dataDir = dataDir;
  settings.languageCode = std::move(languageCode);
  settings.developmentBuild = developmentBuild;
  return settings;
}

// Throws on failure because it has to return a value, and GoogleTest reports the exception as a
// failure of the running test. The default environment is empty, so the machine's own language
// settings stay out.
DeviceInfo OpenOrFail(const DeviceSettings& settings,
                      const platform::EnvironmentLookup& environment = FakeEnvironment({})) {
  std::string error;
  auto info = DeviceInfo::Open(settings, error, environment);
  if (!info) throw std::runtime_error("DeviceInfo::Open failed: " + error);
  return *info;
}

}  // namespace

TEST(DeviceId, StableForOneFolderAndDifferentForAnother) {
  TempFolder first, second;
  std::string id = OpenOrFail(In(first.Path())).DeviceUniqueIdentifier();
  EXPECT_TRUE(platform::IsDeviceId(id)) << id;
  // The second open has to read the id back from the file, since the first DeviceInfo is already
  // gone.
  EXPECT_EQ(OpenOrFail(In(first.Path())).DeviceUniqueIdentifier(), id);
  EXPECT_EQ(ReadFile(first / "device-id"), id + "\n");
  // Also shows that writing the id left no temporary file behind.
  EXPECT_EQ(first.Entries(), (std::set<std::string>{"device-id"}));

  std::string otherId = OpenOrFail(In(second.Path())).DeviceUniqueIdentifier();
  EXPECT_TRUE(platform::IsDeviceId(otherId));
  EXPECT_NE(otherId, id);
}

TEST(DeviceId, GeneratedIdsDoNotRepeat) {
  std::set<std::string> ids;
  // A set keeps equal values once, so one repeated id would bring the size below 64.
  for (int i = 0; i < 64; ++i) ids.insert(platform::GenerateDeviceId());
  EXPECT_EQ(ids.size(), 64u);
}

// A file without a valid id is not overwritten: it is renamed, reported once, and a new id takes
// its place.
TEST(DeviceId, DamagedFileIsKeptAsideAndReplaced) {
  TempFolder folder;
  folder.Write("device-id", "not an id");
  engine::LogCapture log;
  std::string id = OpenOrFail(In(folder.Path())).DeviceUniqueIdentifier();
  EXPECT_TRUE(platform::IsDeviceId(id));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("does not hold a device id"));

  auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 2u);
  // With the new file taken out of the listing, the one entry left is the old file under its new
  // name.
  entries.erase("device-id");
  // rfind with position 0 tests for a prefix. What follows the prefix is left open.
  EXPECT_EQ(entries.begin()->rfind("device-id.damaged-", 0), 0u) << *entries.begin();
  EXPECT_EQ(ReadFile(folder / *entries.begin()), "not an id");
  // Opening again gives the same id, so the replacement was really stored and is accepted as
  // valid.
  EXPECT_EQ(OpenOrFail(In(folder.Path())).DeviceUniqueIdentifier(), id);
}

TEST(DeviceInfo, CreatesAMissingDataFolderAndMakesItAbsolute) {
  TempFolder folder;
  std::filesystem::path nested = folder / "a" / "b";
  DeviceInfo info = OpenOrFail(In(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(info.PersistentDataPath(), nested);

  // The working folder belongs to the whole process. Restoring it in a destructor puts it back
  // even if OpenOrFail throws.
  struct WorkingFolder {
    std::filesystem::path old = std::filesystem::current_path();
    ~WorkingFolder() { std::filesystem::current_path(old); }
  };
  std::filesystem::path opened;
  {
    WorkingFolder restore;
    std::filesystem::current_path(folder.Path());
    // A relative path with a trailing slash has to become absolute without the slash, because
    // paths that differ in it do not compare equal.
    opened = OpenOrFail(In("c/")).PersistentDataPath();
  }
  // By now the working folder is the old one again, so only a path made absolute while opening
  // still matches.
  EXPECT_EQ(opened, folder / "c");
}

TEST(DeviceInfo, DataFolderThatIsAFileIsRefused) {
  TempFolder folder;
  folder.Write("file", "x");
  std::string error;
  EXPECT_FALSE(DeviceInfo::Open(In(folder / "file"), error, FakeEnvironment({})));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

TEST(DeviceInfo, DefaultDataFolderFollowsXdgThenHome) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<std::filesystem::path> expected;
  };
  // An absolute XDG_DATA_HOME wins. A relative one is ignored, and the folder under HOME is used
  // as if the variable were not set. With neither variable there is no default.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/dispeller"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/dispeller"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/dispeller"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/dispeller"},
      {{}, std::nullopt},
      {{{"HOME", ""}}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string error;
    auto folder = platform::DefaultDataFolder(FakeEnvironment(c.environment), error);
    EXPECT_EQ(folder, c.expected);
    if (!c.expected) {
      // The message has to name the option with which the user can choose a folder.
      EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    }
  }
}

TEST(DeviceInfo, LanguageFromTheSettingsOrElseTheEnvironment) {
  TempFolder folder;
  auto environment = FakeEnvironment({{"LANG", "zh_CN.UTF-8"}});
  DeviceInfo fromEnvironment = OpenOrFail(In(folder.Path()), environment);
  // The code is kept exactly as found, encoding suffix included, and only Language() interprets
  // it.
  EXPECT_EQ(fromEnvironment.LanguageCode(), "zh_CN.UTF-8");
  EXPECT_EQ(fromEnvironment.Language(), SystemLanguage::ChineseSimplified);

  // The environment still says Chinese, so English can only come from the settings.
  DeviceInfo fromSettings = OpenOrFail(In(folder.Path(), "en"), environment);
  EXPECT_EQ(fromSettings.LanguageCode(), "en");
  EXPECT_EQ(fromSettings.Language(), SystemLanguage::English);
}

TEST(DeviceInfo, FixedFactsAndTheDevelopmentFlag) {
  TempFolder folder;
  EXPECT_FALSE(OpenOrFail(In(folder.Path())).IsDevelopmentBuild());
  DeviceInfo debug = OpenOrFail(In(folder.Path(), {}, true));
  EXPECT_TRUE(debug.IsDevelopmentBuild());
  EXPECT_FALSE(debug.IsEditor());
  EXPECT_EQ(debug.Platform(), platform::PlatformKind::Desktop);
  EXPECT_EQ(debug.AppVersion(), "1.0.0");
  EXPECT_EQ(debug.PackageId(), "com.zelk.dispeller");
}

TEST(DeviceInfo, ConfigureReplacesTheCurrentValuesInPlace) {
  TempFolder first, second;
  std::string error;
  ASSERT_TRUE(DeviceInfo::Configure(In(first.Path()), error)) << error;
  // Taken before the second Configure on purpose: the shared object has to be changed in place, or
  // this reference would go on showing the first folder.
  const DeviceInfo& current = DeviceInfo::Current();
  EXPECT_EQ(current.PersistentDataPath(), first.Path());
  ASSERT_TRUE(DeviceInfo::Configure(In(second.Path(), "zh"), error));
  EXPECT_EQ(current.PersistentDataPath(), second.Path()) << "references stay valid";
  EXPECT_EQ(current.Language(), SystemLanguage::ChineseSimplified);

  // A plain file where the data folder should be makes Configure fail, and the values set before
  // must then remain.
  first.Write("blocker", "");
  EXPECT_FALSE(DeviceInfo::Configure(In(first / "blocker"), error));
  EXPECT_EQ(DeviceInfo::Current().PersistentDataPath(), second.Path());
}

TEST(DeviceLanguage, CodesMapToLanguages) {
  // Case, the encoding after a dot and the modifier after an at sign do not matter. For Chinese a
  // script outranks the region, so zh-Hans-TW is simplified while zh_TW is traditional. The
  // language part must match as a whole: zhx does not count as zh.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh-Hans-TW", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8@pinyin", SystemLanguage::ChineseSimplified},
      {"ZH_cn", SystemLanguage::ChineseSimplified},
      {"en", SystemLanguage::English},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"pt-BR", SystemLanguage::Portuguese},
      {"de_DE@euro", SystemLanguage::German},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
      {"zhx", SystemLanguage::Unknown},
  };
  for (const auto& [code, expected] : cases)
    EXPECT_EQ(platform::LanguageFromCode(code), expected) << code;
}

TEST(DeviceLanguage, EnvironmentPrecedenceIsLcAllThenLcMessagesThenLang) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  // The first row sets all three variables to different values, so the result shows which one
  // wins. The later rows take the stronger ones away, and with none left the code is empty, not an
  // error.
  const Case cases[] = {
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "zh_CN.UTF-8"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "fr_FR"},
      {{{"LANG", "en_US"}}, "en_US"},
      {{}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::LanguageCodeFromEnvironment(FakeEnvironment(c.environment)), c.expected);
}
