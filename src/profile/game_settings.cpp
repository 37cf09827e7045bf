/*
 * Keeps the settings as plain fields and passes them to the preference store, the audio device and
 * the string tables. Load only fills the fields, so Apply must follow before volumes and language
 * take effect. The setters change their field first because Apply and Store read the fields, and
 * Store writes the whole set rather than the one changed value.
 */
#include "profile/game_settings.h"

#include <algorithm>
#include <memory>

#include "platform/device/device_info.h"
#include "platform/engine/audio.h"
#include "platform/engine/strings.h"
#include "platform/prefs/prefs.h"

namespace dispeller {
namespace {

// The function-local static exists from its first use, whatever the start-up order of other
// statics. Resetting the pointer destroys the object, so references taken from Instance earlier
// must not be kept.
std::unique_ptr<GameSettings>& Slot() {
  static std::unique_ptr<GameSettings> settings;
  return settings;
}

int Percent(int value) { return std::clamp(value, 0, 100); }

}  // namespace

GameSettings& GameSettings::Instance() {
  if (!Slot()) Slot() = std::make_unique<GameSettings>();
  return *Slot();
}

void GameSettings::ResetInstance() { Slot().reset(); }

void GameSettings::Load() {
  platform::Prefs& prefs = platform::Prefs::Instance();
  musicVolume = Percent(prefs.GetInt(kMusicVolumeKey, 100));
  effectsVolume = Percent(prefs.GetInt(kEffectsVolumeKey, 100));
  // Only a stored 1 means fullscreen, while damage numbers below are on for any value but 0.
  fullscreen = prefs.GetInt(kFullscreenKey, 0) == 1;
  language = LanguageFromText(prefs.GetString(kLanguageKey, "system"));
  damageNumbers = prefs.GetInt(kDamageNumbersKey, 1) != 0;
  windowWidth = std::max(0, prefs.GetInt(kWindowWidthKey, 0));
  windowHeight = std::max(0, prefs.GetInt(kWindowHeightKey, 0));
  // A size counts only as a pair: a stored 1280 by 0 becomes 0 by 0, meaning none remembered.
  if (windowWidth == 0 || windowHeight == 0) windowWidth = windowHeight = 0;
}

void GameSettings::Store() const {
  platform::Prefs& prefs = platform::Prefs::Instance();
  prefs.SetInt(kMusicVolumeKey, musicVolume);
  prefs.SetInt(kEffectsVolumeKey, effectsVolume);
  prefs.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
  prefs.SetString(kLanguageKey, LanguageText(language));
  prefs.SetInt(kDamageNumbersKey, damageNumbers ? 1 : 0);
  // An unknown size is not written, so saving another setting does not overwrite a stored size
  // with zeros.
  if (windowWidth > 0 && windowHeight > 0) {
    prefs.SetInt(kWindowWidthKey, windowWidth);
    prefs.SetInt(kWindowHeightKey, windowHeight);
  }
  prefs.Save();
}

void GameSettings::Apply() const {
  // Without an audio device the volumes are skipped and the language is still set. The cast comes
  // before the division, so 70 gives 0.7 and not an integer 0.
  if (engine::AudioDevice* audio = engine::GetAudioDevice())
    audio->SetVolumes(static_cast<float>(musicVolume) / 100.0f,
                      static_cast<float>(effectsVolume) / 100.0f);
  engine::Strings::SetLanguage(ShownLanguage());
}

void GameSettings::SetMusicVolume(int percent) {
  musicVolume = Percent(percent);
  Apply();
  Store();
}

void GameSettings::SetEffectsVolume(int percent) {
  effectsVolume = Percent(percent);
  Apply();
  Store();
}

void GameSettings::SetFullscreen(bool on) {
  fullscreen = on;
  // Without a handler the choice is still stored.
  if (FullscreenHandler) FullscreenHandler(on);
  Store();
}

void GameSettings::SetLanguage(LanguageChoice choice) {
  language = choice;
  Apply();
  Store();
}

void GameSettings::SetDamageNumbers(bool on) {
  damageNumbers = on;
  // No Apply here, since it covers only volumes and language.
  Store();
}

void GameSettings::SetWindowSize(int width, int height) {
  // An unchanged size returns before Store, so repeated reports of the same size cause no save.
  if (width <= 0 || height <= 0 || (width == windowWidth && height == windowHeight)) return;
  windowWidth = width;
  windowHeight = height;
  Store();
}

std::string GameSettings::ShownLanguage() const {
  // System is ruled out here, so the result is "zh" or "en" and never "system".
  if (language != LanguageChoice::System) return LanguageText(language);
  switch (platform::DeviceInfo::Current().Language()) {
    case platform::SystemLanguage::Unknown:
    case platform::SystemLanguage::ChineseSimplified:
    case platform::SystemLanguage::ChineseTraditional:
      return "zh";
    default:
      return "en";
  }
}

LanguageChoice GameSettings::NextLanguage(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::System:
      return LanguageChoice::Chinese;
    case LanguageChoice::Chinese:
      return LanguageChoice::English;
    case LanguageChoice::English:
      break;
  }
  return LanguageChoice::System;
}

std::string GameSettings::LanguageText(LanguageChoice choice) {
  // These texts must match LanguageFromText; one changed here alone would be read back as System.
  switch (choice) {
    case LanguageChoice::Chinese:
      return "zh";
    case LanguageChoice::English:
      return "en";
    case LanguageChoice::System:
      break;
  }
  return "system";
}

LanguageChoice GameSettings::LanguageFromText(const std::string& text) {
  if (text == "zh") return LanguageChoice::Chinese;
  if (text == "en") return LanguageChoice::English;
  return LanguageChoice::System;
}

}  // namespace dispeller
