#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/app_identity.h"
#include "platform/device/system_language.h"

namespace platform {

enum class PlatformKind { Desktop, Android, IOS };

/// What start-up knows about the device before it is opened (from the command line).
struct DeviceSettings {
  /// The persistent data folder; empty means the per-user default (see DefaultDataFolder).
  std::filesystem::path dataDir;
  /// The system language code; empty means the one the environment gives.
  std::string languageCode;
  /// Development-build behaviour (`--debug`).
  bool developmentBuild = false;
};

/// The per-user data folder: $XDG_DATA_HOME/dispeller when XDG_DATA_HOME is an absolute path,
/// else $HOME/.local/share/dispeller. None, with `error` filled, when neither is known.
std::optional<std::filesystem::path> DefaultDataFolder(const EnvironmentLookup& environment,
                                                       std::string& error);

/// Facts about the device and the installed application. A value that does not change once
/// opened; the process-wide one is set at start-up with Configure and read with Current.
class DeviceInfo {
 public:
  /// Resolves the settings, creates the data folder if missing and reads (or creates) the device
  /// id. None, with `error` filled, when the data folder cannot be used.
  static std::optional<DeviceInfo> Open(
      const DeviceSettings& settings, std::string& error,
      const EnvironmentLookup& environment = ProcessEnvironment());

  /// Opens the process-wide device info. Call at start-up, before other threads read it; a
  /// failure leaves the previous one in place.
  static bool Configure(const DeviceSettings& settings, std::string& error);
  /// The process-wide device info; opened with default settings on first use if Configure never
  /// ran. When the default folder is unusable that is logged and PersistentDataPath() is empty,
  /// which the stores that write there treat as "nowhere to save".
  static const DeviceInfo& Current();

  /// Absolute path of the folder for the save file, the preferences and the analytics outbox.
  const std::filesystem::path& PersistentDataPath() const { return dataDir_; }
  /// 32 lowercase hex digits, random once per data folder and kept in its file "device-id".
  const std::string& DeviceUniqueIdentifier() const { return deviceId_; }
  /// The raw code the language came from ("zh", "zh_CN.UTF-8", ...); empty when none was known.
  const std::string& LanguageCode() const { return languageCode_; }
  SystemLanguage Language() const { return language_; }
  static constexpr std::string_view AppVersion() { return kAppVersion; }
  static constexpr std::string_view PackageId() { return kPackageId; }
  bool IsDevelopmentBuild() const { return developmentBuild_; }
  static constexpr bool IsEditor() { return false; }
  static constexpr PlatformKind Platform() { return PlatformKind::Desktop; }

 private:
  DeviceInfo() = default;

  std::filesystem::path dataDir_;
  std::string deviceId_;
  std::string languageCode_;
  SystemLanguage language_ = SystemLanguage::Unknown;
  bool developmentBuild_ = false;
};

}  // namespace platform
