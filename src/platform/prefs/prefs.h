#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// Key-value preference store: 32-bit integers and UTF-8 texts by key, kept as one JSON object in
/// "prefs.json" in the data folder. The file is read on first use; changes stay in memory until
/// Save(), which replaces the file atomically. A key holds one kind of value; reading it as the
/// other kind gives the default. A damaged file is logged, kept aside under a timestamped name,
/// and the store starts empty.
///
/// The game uses the process-wide store (Instance), which follows DeviceInfo's data folder unless
/// Open points it elsewhere. Calls are serialised by a lock, but the game only uses it from the
/// main thread.
class Prefs {
 public:
  /// Preferences are a few switches and settings; a larger file is damaged or not ours.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  /// A store bound to `dataDir`/"prefs.json"; nothing is read until first use.
  explicit Prefs(std::filesystem::path dataDir);
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// The process-wide store.
  static Prefs& Instance();
  /// Points the process-wide store at `dataDir` and reads its file now. Unsaved changes made to
  /// the previous folder's store are dropped.
  static Prefs& Open(const std::filesystem::path& dataDir);

  int GetInt(std::string_view key, int defaultValue = 0);
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Texts must be valid UTF-8 (the file is JSON); anything else is refused with an error line.
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Writes every value to the file. False, with an error line, when it cannot be written; the
  /// values stay in memory and the old file stays as it was.
  bool Save();

  /// The file this store reads and writes; empty while it follows a data folder not yet known.
  std::filesystem::path FilePath() const;

 private:
  using Value = std::variant<int, std::string>;
  struct FollowDevice {};
  explicit Prefs(FollowDevice);

  std::filesystem::path FilePathLocked() const;
  // Reads the file once; error lines are collected in `errors` and logged after the lock is
  // released, so a log listener may use the store.
  void EnsureLoaded(std::vector<std::string>& errors);
  void Load(std::vector<std::string>& errors);
  template <typename Action>
  auto Locked(Action action);

  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> dataDir_;  // none: the folder of DeviceInfo::Current()
  bool loaded_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
