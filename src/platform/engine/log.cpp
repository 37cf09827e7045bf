#include "platform/engine/log.h"

#include <algorithm>
#include <map>

#include "platform/engine/time.h"

namespace engine {
namespace {
std::map<int, Log::Listener>& Listeners() {
  static std::map<int, Log::Listener> listeners;
  return listeners;
}
int nextListenerId = 1;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{Time::frameCount, level, std::string(text)};
  // Copy so a listener may remove itself while being called.
  auto listeners = Listeners();
  for (auto& [id, listener] : listeners) listener(line);
}

int Log::AddListener(Listener listener) {
  int id = nextListenerId++;
  Listeners()[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) { Listeners().erase(id); }

LogCapture::LogCapture() {
  id_ = Log::AddListener([this](const LogLine& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace engine
