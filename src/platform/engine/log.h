#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

/// One log line as it reached the sink: the frame it was written in, its level and its text
/// (always a single line: control characters arrive escaped).
struct LogLine {
  long long frame = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// The single sink every logger of the program writes to (the game's logger, the services' log,
/// engine warnings). Listeners see every line in order; the app attaches the `--log` file and
/// standard error, tests attach a capture. Every text is escaped here, once, for all callers.
class Log {
 public:
  using Listener = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  /// `text` with newline, tab and carriage return written as "\\n", "\\t", "\\r" and every
  /// other C0 control character and DEL as "\\x" and two hex digits; the rest unchanged.
  static std::string Escape(std::string_view text);

  /// Adds a listener; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

/// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Errors() const;
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
