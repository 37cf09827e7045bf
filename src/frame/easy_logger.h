#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dispeller {

/// The game's logger: every line carries the frame-grouping prefix of the frame-loop registry,
/// or " # " while no registry exists.
class EasyLogger {
 public:
  static void Log(std::string_view value);
  static void LogError(std::string_view value);

  /// Installed by the frame-loop registry while it exists; empty restores " # ".
  static void SetPrefixSource(std::function<std::string()> source);
};

}  // namespace dispeller
