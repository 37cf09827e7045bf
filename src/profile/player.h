#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "profile/enchance_type.h"
#include "profile/player_info.h"

namespace dispeller {

/// Owns the profile in memory and in the file "save.db" of the persistent data folder.
/// Main thread only.
///
/// The file is always replaced atomically, so a crash during a save leaves the old or the new
/// profile, never a mix. A file that exists but does not hold a readable profile is renamed
/// aside (kept to be looked at later) with an error line before a new profile is started; if it can
/// be neither read nor kept aside, the new profile stays in memory and is not written, so the
/// unreadable file is never overwritten.
class Player {
 public:
  /// The process-wide profile; the first call reads it from the device's persistent data folder.
  static Player& Instance();
  /// Replaces the process-wide profile with one read from `dataFolder` (tests, tools).
  static Player& OpenInstance(const std::filesystem::path& dataFolder);
  /// Forgets the process-wide profile without saving; the next Instance() reads the file again.
  static void DropInstance();

  /// Called after every change of `Coin` through AddGold or SpendGold; the boot installs the
  /// home screen's refresh (its `UpdateUI` when "MainView" is open). Empty: nothing to do.
  static void SetCoinChangedListener(std::function<void()> listener);
  /// Called by ResetGame to put every permanent enhancement back to level 0; installed at boot.
  /// Empty: ResetGame resets only the chapter.
  static void SetEnchanceReset(std::function<void()> reset);
  /// Whether the coin listener and the enhancement reset are both installed.
  static bool HooksInstalled();

  /// Sets `savePath` to `dataFolder` / "save.db" and reads the profile. An empty folder means
  /// there is nowhere to save: the profile lives in memory only and Save() logs an error.
  explicit Player(const std::filesystem::path& dataFolder);

  std::filesystem::path savePath;
  /// The profile in memory; other code reads `Coin`, `Diamond` and `Chapter` directly and the
  /// game flow writes `Chapter` on victory.
  PlayerInfo playerInfo;

  /// Loads the profile from `savePath`; a missing file starts and writes a new profile, an
  /// unreadable one is kept aside first (see the class comment).
  void Read();
  /// Writes `playerInfo` to `savePath`. Returns whether the file now holds it; on failure the
  /// reason is logged and the previous file is left as it was.
  bool Save();

  /// The stored enhancement levels themselves (not a copy).
  std::map<EnchanceType, int32_t>& GetEnchanceLevels() { return playerInfo.enchanceLevels; }
  /// Copies every (type, level) pair of `levels` into the profile; other types keep their
  /// level. Does not write the file.
  void SaveEnchanceLevels(const std::map<EnchanceType, int32_t>& levels);

  /// `Coin` += `goldNum` (saturating at the 32-bit limits), then the coin listener. No file write.
  void AddGold(int32_t goldNum);
  /// `Coin` -= `goldNum` (saturating), then the coin listener. No balance check: the caller
  /// checks `Coin` first. No file write.
  void SpendGold(int32_t goldNum);
  /// Resets the enhancements (through the installed reset), sets `Chapter` to 1 and returns it.
  /// `Coin`, `Diamond`, the stored level map and the file are left unchanged.
  int32_t ResetGame();

 private:
  void StartNewProfile();
  void ChangeCoin(int64_t delta);

  // Non-empty while writing would overwrite a file that could neither be read nor kept aside.
  std::string saveBlockedReason_;
};

}  // namespace dispeller
