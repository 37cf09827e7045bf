#pragma once
#include <functional>
#include <string>

namespace dispeller {

/// Which language the screens show.
enum class LanguageChoice { System, Chinese, English };

/// The player's settings: volumes, fullscreen, language, damage numbers and the window size.
/// Kept in the preference store under the game's own keys, read once at start-up, applied at once
/// when changed and written with each change. Main thread only.
class GameSettings {
 public:
  static constexpr const char* kMusicVolumeKey = "Settings.MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "Settings.EffectsVolume";
  /// Earlier builds already kept the fullscreen choice under this key.
  static constexpr const char* kFullscreenKey = "Fullscreen";
  static constexpr const char* kLanguageKey = "Settings.Language";
  static constexpr const char* kDamageNumbersKey = "Settings.DamageNumbers";
  static constexpr const char* kWindowWidthKey = "Settings.WindowWidth";
  static constexpr const char* kWindowHeightKey = "Settings.WindowHeight";
  /// One press of a volume button.
  static constexpr int kVolumeStep = 10;

  static GameSettings& Instance();
  /// Back to the defaults without reading or writing anything (tests, a fresh start).
  static void ResetInstance();

  /// Percent, 0 to 100.
  int musicVolume = 100;
  int effectsVolume = 100;
  bool fullscreen = false;
  LanguageChoice language = LanguageChoice::System;
  bool damageNumbers = true;
  /// The window's last size in screen pixels; 0 when none was remembered.
  int windowWidth = 0;
  int windowHeight = 0;

  /// Switches the window (desktop); installed by the application, empty when headless.
  static inline std::function<void(bool fullscreen)> FullscreenHandler;

  /// Reads every setting from the preference store; bad stored values give the defaults.
  void Load();
  /// Applies volumes and language now (fullscreen is applied by whoever opens the window).
  void Apply() const;

  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);
  void SetFullscreen(bool on);
  void SetLanguage(LanguageChoice choice);
  void SetDamageNumbers(bool on);
  /// Remembers the window size (not applied: the window already has it).
  void SetWindowSize(int width, int height);

  /// The language shown: the choice, or for `System` Chinese unless the system language is a
  /// known one other than Chinese.
  std::string ShownLanguage() const;
  /// Next choice in the order System → Chinese → English → System.
  static LanguageChoice NextLanguage(LanguageChoice choice);
  /// The stored text of a choice ("system", "zh", "en") and back; unknown texts give System.
  static std::string LanguageText(LanguageChoice choice);
  static LanguageChoice LanguageFromText(const std::string& text);

 private:
  void Store() const;
};

}  // namespace dispeller
