/*
 * Checks how the game settings are read from and written to the preference store, and how the
 * language choice drives the displayed strings. Each test opens Prefs on its own temporary folder
 * before using GameSettings, since the settings go through that shared store.
 */
#include "profile/game_settings.h"

#include <gtest/gtest.h>

#include "platform/device/device_info.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/strings.h"
#include "platform/prefs/prefs.h"

namespace dispeller {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  // Settings, strings, device information and preferences are shared by the whole process, so a
  // language set in one test could otherwise leak into the next. folder_ still exists here, as
  // members are destroyed after TearDown.
  void TearDown() override {
    GameSettings::ResetInstance();
    engine::Strings::Reset();
    std::string error;
    platform::DeviceInfo::Configure({folder_.Path(), "", false}, error);
    platform::Prefs::Open(folder_.Path());
  }
  void UseSystemLanguage(const char* code) {
    std::string error;
    ASSERT_TRUE(platform::DeviceInfo::Configure({folder_.Path(), code, false}, error)) << error;
  }
  testing_support::TempFolder folder_;
};

TEST_F(GameSettingsTest, StoredValuesOutOfRangeReadAsTheNearestSoundOnes) {
  platform::Prefs& prefs = platform::Prefs::Open(folder_.Path());
  // 250 is clamped to 100 and -5 to 0, while an unknown language name falls back to following the
  // system.
  prefs.SetInt(GameSettings::kMusicVolumeKey, 250);
  prefs.SetInt(GameSettings::kEffectsVolumeKey, -5);
  prefs.SetString(GameSettings::kLanguageKey, "klingon");
  prefs.SetInt(GameSettings::kWindowWidthKey, 700);  // a width without a height is no size
  GameSettings settings;
  settings.Load();
  EXPECT_EQ(settings.musicVolume, 100);
  EXPECT_EQ(settings.effectsVolume, 0);
  EXPECT_EQ(settings.language, LanguageChoice::System);
  EXPECT_EQ(settings.windowWidth, 0);
  EXPECT_EQ(settings.windowHeight, 0);
}

TEST_F(GameSettingsTest, TheShownLanguageFollowsTheChoiceOrTheSystem) {
  const struct {
    const char* system;
    LanguageChoice choice;
    const char* shown;
  } cases[] = {
      {"zh_CN.UTF-8", LanguageChoice::System, "zh"},
      {"en_US.UTF-8", LanguageChoice::System, "en"},
      {"fr_FR", LanguageChoice::System, "en"},
      {"", LanguageChoice::System, "zh"},  // unknown: the default language
      {"en_US", LanguageChoice::Chinese, "zh"},
      {"zh_CN", LanguageChoice::English, "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " → " + c.shown);
    // The row with an empty code is passed as "xx", which names no known language and gives zh,
    // while fr_FR gives en.
    UseSystemLanguage(c.system[0] ? c.system : "xx");
    platform::Prefs::Open(folder_.Path());
    GameSettings settings;
    settings.SetLanguage(c.choice);
    EXPECT_EQ(settings.ShownLanguage(), c.shown);
    EXPECT_EQ(engine::Strings::Language(), c.shown);
  }
}

TEST_F(GameSettingsTest, EveryChangeIsWrittenAtOnce) {
  platform::Prefs::Open(folder_.Path());
  GameSettings settings;
  settings.SetEffectsVolume(40);
  settings.SetDamageNumbers(false);
  settings.SetWindowSize(600, 1000);
  // No save is called here: the store opened anew must already find the values. The default of 1
  // for damage numbers proves that the 0 was really stored.
  platform::Prefs& reread = platform::Prefs::Open(folder_.Path());
  EXPECT_EQ(reread.GetInt(GameSettings::kEffectsVolumeKey), 40);
  EXPECT_EQ(reread.GetInt(GameSettings::kDamageNumbersKey, 1), 0);
  EXPECT_EQ(reread.GetInt(GameSettings::kWindowHeightKey), 1000);
}

}  // namespace
}  // namespace dispeller
