#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace dispeller {

/// Writes every log line to a file as `FRAME<TAB>LEVEL<TAB>TEXT` (LEVEL `I` or `E`), one per
/// line, flushed as it is written so a killed run keeps what it logged.
class LogFileSink {
 public:
  /// Opens (truncates) the file; none with `error` filled when it cannot.
  static std::unique_ptr<LogFileSink> Open(const std::filesystem::path& file, std::string& error);
  explicit LogFileSink(std::ofstream out);
  ~LogFileSink();
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

 private:
  std::ofstream out_;
  int listenerId_;
};

/// Copies every log line to standard error while alive (window runs).
class StderrLogSink {
 public:
  StderrLogSink();
  ~StderrLogSink();
  StderrLogSink(const StderrLogSink&) = delete;
  StderrLogSink& operator=(const StderrLogSink&) = delete;

 private:
  int listenerId_;
};

/// The line format of the log file and standard error.
std::string FormatLogLine(long long frame, bool isError, const std::string& text);

}  // namespace dispeller
