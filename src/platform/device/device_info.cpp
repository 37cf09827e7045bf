/*
 * Works out the data folder, device id and language once and keeps the result in a process-wide
 * slot. Open does the resolving and touches no shared state; Configure stores its result, and
 * Current opens with defaults if the slot is still empty. One mutex guards the slot, and the
 * folder has to exist before the id can be loaded or saved in it.
 */
#include "platform/device/device_info.h"

#include <mutex>

#include "platform/device/device_id.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

// A local static is built on first use, so this works even if called while other globals are still
// being set up.
std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Kept in an optional so the object, and references to it, outlive a later Configure.
std::optional<DeviceInfo>& CurrentSlot() {
  static std::optional<DeviceInfo> slot;
  return slot;
}

}  // namespace

std::optional<std::filesystem::path> DefaultDataFolder(const EnvironmentLookup& environment,
                                                       std::string& error) {
  // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
  if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "dispeller";
  if (auto home = environment("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "dispeller";
  error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
  return std::nullopt;
}

std::optional<DeviceInfo> DeviceInfo::Open(const DeviceSettings& settings, std::string& error,
                                           const EnvironmentLookup& environment) {
  DeviceInfo info;
  std::filesystem::path folder = settings.dataDir;
  if (folder.empty()) {
    auto fallback = DefaultDataFolder(environment, error);
    if (!fallback) return std::nullopt;
    folder = *fallback;
  }
  std::error_code ec;
  // Absolute, so a later change of working folder cannot move the data.
  folder = std::filesystem::absolute(folder, ec).lexically_normal();
  // A trailing slash leaves an empty file name: "/data/game/" becomes "/data/game". The root
  // folder has no relative part and stays as it is.
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  if (ec) {
    error = "data folder " + settings.dataDir.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (std::filesystem::exists(folder, ec)) {
    if (!std::filesystem::is_directory(folder, ec)) {
      error = "data folder " + folder.string() + " exists but is not a folder";
      return std::nullopt;
    }
  } else if (!std::filesystem::create_directories(folder, ec) && ec) {
    error = "cannot create data folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  info.dataDir_ = folder;
  info.deviceId_ = LoadOrCreateDeviceId(folder);
  // A code given in the settings wins over the environment.
  info.languageCode_ = settings.languageCode.empty() ? LanguageCodeFromEnvironment(environment)
                                                     : settings.languageCode;
  info.language_ = LanguageFromCode(info.languageCode_);
  info.developmentBuild_ = settings.developmentBuild;
  return info;
}

bool DeviceInfo::Configure(const DeviceSettings& settings, std::string& error) {
  // Opened before the lock is taken, so disk work does not hold up readers and a failure never
  // touches the slot.
  auto info = Open(settings, error);
  if (!info) return false;
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::move(*info);
  return true;
}

const DeviceInfo& DeviceInfo::Current() {
  // Held while opening too, so two threads making the first call cannot both create a device id.
  std::lock_guard lock(CurrentMutex());
  auto& slot = CurrentSlot();
  if (!slot) {
    std::string error;
    slot = Open({}, error);
    if (!slot) {
      engine::Log::Error("DeviceInfo: " + error);
      // The data path stays empty and the id is not saved. Storing this in the slot means later
      // calls return the same id and do not try the folder again.
      DeviceInfo fallback;
      fallback.deviceId_ = GenerateDeviceId();
      fallback.languageCode_ = LanguageCodeFromEnvironment(ProcessEnvironment());
      fallback.language_ = LanguageFromCode(fallback.languageCode_);
      slot = std::move(fallback);
    }
  }
  return *slot;
}

}  // namespace platform
