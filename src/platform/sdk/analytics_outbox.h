#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The analytics outbox: one JSON object per line, appended as events are tracked and read by
/// whatever sends them on.

/// Appends `line` (ending in a newline) whole or not at all: a failed or short write (a full
/// disk) is cut back off, and a torn last line that an earlier crash left is cut away first, so
/// two events never merge into one broken line. Returns false with `error` filled when the line
/// could not be appended. The caller is the only writer (the data folder is locked).
bool AppendOutboxLine(const std::filesystem::path& file, const std::string& line,
                      std::string& error);

/// What ReadOutbox found.
struct OutboxContents {
  /// Every whole line that holds a JSON object, in file order.
  std::vector<nlohmann::json> events;
  /// Whole lines that are not a JSON object (damage from outside).
  size_t damagedLines = 0;
  /// Whether the file ended in a line without its newline (a write cut off by a crash); it is
  /// skipped.
  bool tornTail = false;
};

/// Reads the outbox at `file`; a missing file is an empty outbox. A read failure (or a file
/// above `maxBytes`) fills `error` and returns none.
std::optional<OutboxContents> ReadOutbox(const std::filesystem::path& file, std::string& error,
                                         size_t maxBytes = 64u << 20);

}  // namespace platform
