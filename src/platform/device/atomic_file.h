#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Replaces `target` with `contents` so that a reader (or a crash) sees either the old file or
/// the new one, never a part: writes a temporary file beside the target, flushes it to disk,
/// renames it over the target and flushes the folder. Returns false and fills `error` when any
/// step fails; the temporary file is removed then and the old target is left as it was.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string& error);

/// Why ReadWholeFile returned none.
enum class ReadProblem {
  None,
  /// Missing, no permission, a read error: the file may be fine, only out of reach now.
  Unreadable,
  /// A folder, a pipe, a device: nothing a program should read as a file (a pipe would block
  /// the start for ever, a device could stream without end).
  NotARegularFile,
  /// Larger than its purpose allows: damaged or not ours.
  TooLarge,
};

/// Reads a whole regular file of at most `maxBytes` bytes. Returns none, fills `error` with one
/// line and sets `problem` (when given) when it cannot be opened or read, is not a regular file
/// or is larger. Never blocks on a pipe and never reads more than `maxBytes` + 1 bytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error, ReadProblem* problem = nullptr);

/// Removes the temporary files that WriteFileAtomically leaves beside `target` when the process
/// is killed mid-write. Call it only while no other writer of `target` runs (the data folder is
/// locked). Returns the names removed.
std::vector<std::string> RemoveOrphanTemporaries(const std::filesystem::path& target);

/// Renames a file that could not be used to "<name>.damaged-<UTC time>" (with a counter when that
/// name is taken) so it can be inspected later instead of being overwritten. Returns the new
/// path, or none and fills `error` when the rename fails.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string& error);

}  // namespace platform
