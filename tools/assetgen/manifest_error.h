#pragma once
#include <stdexcept>
#include <string>

namespace assetgen {

/// Bad manifest data. The message names the file, the entry and the field, for example
/// `monsters.json: entry "Monster/bat": layers[0].emoji: expected hex code points`.
class ManifestError : public std::runtime_error {
 public:
  explicit ManifestError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace assetgen
