#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dispeller {

/// The game's logger: every line is the frame-grouping prefix of the frame-loop registry
/// (`UpdateManager::UniqueFrameTime()`) followed by the text, or " # " and the text while no
/// registry exists.
class EasyLogger {
 public:
  static void Log(std::string_view value);
  static void LogError(std::string_view value);

  /// For use inside a catch block: logs `message` as an error, then the caught exception's text
  /// as a second error line.
  static void LogErrorWithException(std::string_view message);

  /// Replaces the prefix with `source` while set; empty restores the registry's prefix.
  static void SetPrefixSource(std::function<std::string()> source);

  /// A float as the logs write it: the shortest text that reads back as the same float, in plain
  /// notation from 1E-05 up to below 1E+15 ("0", "0.1", "12.5", "100000"), otherwise with an
  /// exponent ("1E-06", "1E+15").
  static std::string FloatText(float value);

  /// The caught exception's text (its `what()`), for use inside a catch block.
  static std::string CurrentExceptionText();
};

}  // namespace dispeller
