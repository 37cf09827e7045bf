#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace dispeller {

/// Writes every log line to a file as `FRAME<TAB>LEVEL<TAB>TEXT` (LEVEL `I` or `E`), one per
/// line, flushed as it is written so a killed run keeps what it logged. When a line cannot be
/// written whole (a full disk), standard error says so once; the run goes on.
class LogFileSink {
 public:
  /// Opens (truncates) the file; none with `error` filled when it cannot.
  static std::unique_ptr<LogFileSink> Open(const std::filesystem::path& file, std::string& error);
  LogFileSink(std::ofstream out, std::filesystem::path file);
  ~LogFileSink();
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

 private:
  void Write(const std::string& line);

  std::ofstream out_;
  std::filesystem::path file_;
  bool failed_ = false;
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
