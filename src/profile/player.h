#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "profile/enchance_type.h"
#include "profile/player_info.h"

namespace dispeller {

/// What the home screen tells the player about the profile: nothing, or that progress may have
/// been lost.
enum class ProfileNotice {
  None,
  /// The save was damaged and the last good one before it was loaded.
  RestoredFromBackup,
  /// The save was damaged and no good backup existed: a new profile started.
  StartedAnew,
  /// The last save did not reach the disk.
  SaveFailed,
};

/// Owns the profile in memory and in the file "save.db" of the persistent data folder.
/// Main thread only.
///
/// The file is always replaced atomically, so a crash during a save leaves the old or the new
/// profile, never a mix. Before a changed profile replaces a good file, that file's bytes go to
/// "save.db.backup" by the same atomic path, so the last good save survives a later damaged one.
/// A file that exists but does not hold a readable profile is renamed aside (kept to be looked
/// at later) with an error line; the backup is loaded when it is good, else a new profile
/// starts. If the file can be neither read nor kept aside, the profile stays in memory and is not
/// written, so the unreadable file is never overwritten.
class Player {
 public:
  /// A profile is a few hundred bytes; a larger file is damaged or not ours.
  static constexpr size_t kMaxSaveBytes = 256 * 1024;
  /// The highest chapter a profile may hold; a saved chapter above it is lowered to it on load,
  /// so the chapter's end time and boss count stay within range.
  static constexpr int32_t kMaxChapter = 999;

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
  /// Where the last good save before the current one is kept ("save.db.backup" beside it).
  std::filesystem::path backupPath;
  /// The profile in memory; other code reads `Coin`, `Diamond` and `Chapter` directly and the
  /// game flow writes `Chapter` on victory.
  PlayerInfo playerInfo;

  /// Loads the profile from `savePath`; a missing file starts and writes a new profile, an
  /// unreadable one is kept aside first (see the class comment).
  void Read();
  /// Writes `playerInfo` to `savePath` (keeping the previous good file as the backup when the
  /// profile changed). Returns whether the file now holds it; on failure the reason is logged,
  /// the previous file is left as it was and the notice becomes SaveFailed. Safe to call at any
  /// moment (after a purchase, on focus loss): an unchanged profile rewrites only the save.
  bool Save();

  /// The notice for the home screen; stays until ClearNotice or, for SaveFailed, the next
  /// successful save.
  ProfileNotice notice() const { return notice_; }
  void ClearNotice() { notice_ = ProfileNotice::None; }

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
  /// Loads the backup after the save was found damaged (`damage`) and kept at `aside`.
  void RecoverFromDamage(const std::string& damage, const std::filesystem::path& aside);
  /// Loads the backup in place of the save, logs `line` and saves; false (with the reason in
  /// `backupError`, empty when there is no backup) when the backup cannot be read.
  bool RestoreFromBackup(const std::string& line, std::string& backupError);
  /// The backup's profile when it is a readable one; otherwise none with the reason.
  std::optional<PlayerInfo> ReadBackup(std::string& bytes, std::string& error) const;
  void BoundChapter();

  // Non-empty while writing would overwrite a file that could neither be read nor kept aside.
  std::string saveBlockedReason_;
  // The bytes of the good save on disk (read or last written); empty when there is none.
  std::string lastGood_;
  // The bytes the backup is known to hold; empty when unknown.
  std::string backupBytes_;
  ProfileNotice notice_ = ProfileNotice::None;
};

}  // namespace dispeller
