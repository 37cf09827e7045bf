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

// Control characters become visible escapes so that every entry stays one line of the
// FRAME<TAB>LEVEL<TAB>TEXT format: a value holding a newline or a tab can neither break the
// line nor forge another one. Backslashes stay as they are; the log is read, never decoded.
std::string Log::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{Time::frameCount, level, Escape(text)};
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
