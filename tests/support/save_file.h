#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/temp_folder.h"

namespace testing_support {

/// The profile a program run left in `data/save.db`, decoded; the bytes after the document's
/// end marker are ignored as the game's reader ignores them.
inline nlohmann::json ReadSave(const TempFolder& data) {
  std::string bytes = ReadFile(data / "save.db");
  return nlohmann::json::from_bson(bytes.begin(), bytes.end(), true, false);
}

}  // namespace testing_support
