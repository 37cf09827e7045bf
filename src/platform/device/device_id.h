#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// A new random 128-bit id as 32 lowercase hex digits, drawn from the system's entropy source.
std::string GenerateDeviceId();

/// True for what GenerateDeviceId writes: exactly 32 lowercase hex digits.
bool IsDeviceId(std::string_view text);

/// The id kept in `dataDir`/"device-id". A missing file gets a new id, written atomically. A
/// damaged file is logged, kept aside and replaced. When the file cannot be read or written the
/// error is logged and a new id serves this run only (an unreadable file is not overwritten).
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

}  // namespace platform
