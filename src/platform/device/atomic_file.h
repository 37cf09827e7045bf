#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Replaces `target` with `contents` so that a reader (or a crash) sees either the old file or
/// the new one, never a part: writes a temporary file beside the target, flushes it to disk,
/// renames it over the target and flushes the folder. Returns false and fills `error` when any
/// step fails; the temporary file is removed then and the old target is left as it was.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string& error);

/// Reads a whole file. Returns none and fills `error` when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error);

/// Renames a file that could not be used to "<name>.damaged-<UTC time>" (with a counter when that
/// name is taken) so it can be inspected later instead of being overwritten. Returns the new
/// path, or none and fills `error` when the rename fails.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string& error);

}  // namespace platform
