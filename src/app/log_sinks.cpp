/*
 * Two log listeners that share one line format, one writing to a file and the other to standard
 * error. Each registers with the engine log in its constructor and unregisters in its destructor,
 * so the object's lifetime is the span that gets logged.
 */
#include "app/log_sinks.h"

#include <cstdio>
#include <memory>

#include "platform/engine/log.h"

namespace dispeller {

// Frame 120 with the error text "no sprite" gives "120<TAB>E<TAB>no sprite". The line end is left
// to the callers.
std::string FormatLogLine(long long frame, bool isError, const std::string& text) {
  return std::to_string(frame) + (isError ? "\tE\t" : "\tI\t") + text;
}

std::unique_ptr<LogFileSink> LogFileSink::Open(const std::filesystem::path& file,
                                               std::string& error) {
  // Binary mode keeps '\n' as a single byte on every platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "--log: cannot write \"" + file.string() + "\"";
    return nullptr;
  }
  return std::make_unique<LogFileSink>(std::move(out), file);
}

LogFileSink::LogFileSink(std::ofstream out, std::filesystem::path file)
    : out_(std::move(out)), file_(std::move(file)) {
  // The callback holds `this`, so the sink must stay at one address for as long as it is
  // registered.
  listenerId_ = engine::Log::AddListener([this](const engine::LogLine& line) {
    Write(FormatLogLine(line.frame, line.level == engine::LogLevel::Error, line.text) + '\n');
  });
}

void LogFileSink::Write(const std::string& line) {
  if (failed_) return;
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  // Flushing after each line also makes a write error show in the stream state now, not at some
  // later line.
  out_.flush();
  if (out_) return;
  failed_ = true;
  const std::string message = "dispeller: --log: cannot write to \"" + file_.string() +
                              "\" (disk full?); later log lines are lost\n";
  // The message goes straight to stderr, since logging it would call this same listener again.
  std::fwrite(message.data(), 1, message.size(), stderr);
}

LogFileSink::~LogFileSink() {
  // The destructor body runs before the members are destroyed, so the listener is gone while
  // `out_` is still open.
  engine::Log::RemoveListener(listenerId_);
}

StderrLogSink::StderrLogSink() {
  listenerId_ = engine::Log::AddListener([](const engine::LogLine& line) {
    std::string text =
        FormatLogLine(line.frame, line.level == engine::LogLevel::Error, line.text) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  });
}

StderrLogSink::~StderrLogSink() { engine::Log::RemoveListener(listenerId_); }

}  // namespace dispeller
