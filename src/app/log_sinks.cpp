#include "app/log_sinks.h"

#include <cstdio>
#include <memory>

#include "platform/engine/log.h"

namespace dispeller {

std::string FormatLogLine(long long frame, bool isError, const std::string& text) {
  return std::to_string(frame) + (isError ? "\tE\t" : "\tI\t") + text;
}

std::unique_ptr<LogFileSink> LogFileSink::Open(const std::filesystem::path& file,
                                               std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "--log: cannot write \"" + file.string() + "\"";
    return nullptr;
  }
  return std::make_unique<LogFileSink>(std::move(out));
}

LogFileSink::LogFileSink(std::ofstream out) : out_(std::move(out)) {
  listenerId_ = engine::Log::AddListener([this](const engine::LogLine& line) {
    out_ << FormatLogLine(line.frame, line.level == engine::LogLevel::Error, line.text) << '\n';
    out_.flush();
  });
}

LogFileSink::~LogFileSink() {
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
