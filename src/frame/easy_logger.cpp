#include "frame/easy_logger.h"

#include "platform/engine/log.h"

namespace dispeller {
namespace {
std::function<std::string()>& PrefixSource() {
  static std::function<std::string()> source;
  return source;
}
std::string Prefix() { return PrefixSource() ? PrefixSource()() : std::string(" # "); }
}  // namespace

void EasyLogger::Log(std::string_view value) { engine::Log::Info(Prefix() + std::string(value)); }
void EasyLogger::LogError(std::string_view value) {
  engine::Log::Error(Prefix() + std::string(value));
}
void EasyLogger::SetPrefixSource(std::function<std::string()> source) {
  PrefixSource() = std::move(source);
}

}  // namespace dispeller
