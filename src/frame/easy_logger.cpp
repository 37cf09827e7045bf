/*
 * Builds each log line from a prefix and the text, then hands it to the engine log; it also turns
 * the exception being handled, and floats, into text. The prefix is worked out anew for every
 * line: a set source wins over the registry, which wins over the fixed mark.
 */
#include "frame/easy_logger.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "frame/update_manager.h"
#include "platform/engine/log.h"

namespace dispeller {
namespace {
// A function-local static, so it exists on first use even when something logs during static
// initialisation.
std::function<std::string()>& PrefixSource() {
  static std::function<std::string()> source;
  return source;
}

std::string Line(std::string_view value) {
  std::string line;
  if (PrefixSource()) {
    line = PrefixSource()();
  } else if (UpdateManager* registry = UpdateManager::Instance()) {
    line = registry->UniqueFrameTime();
  } else {
    line = " # ";
  }
  line += value;
  return line;
}
}  // namespace

void EasyLogger::Log(std::string_view value) { engine::Log::Info(Line(value)); }
void EasyLogger::LogError(std::string_view value) { engine::Log::Error(Line(value)); }

void EasyLogger::LogErrorWithException(std::string_view message) {
  LogError(message);
  LogError(CurrentExceptionText());
}

void EasyLogger::SetPrefixSource(std::function<std::string()> source) {
  PrefixSource() = std::move(source);
}

std::string EasyLogger::CurrentExceptionText() {
  std::exception_ptr current = std::current_exception();
  if (!current) return "(no exception)";
  // Rethrowing recovers the exception's type so that `what()` can be read; whatever does not
  // derive from `std::exception` gets a fixed text.
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string EasyLogger::FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  float magnitude = std::fabs(value);
  // Zero is admitted separately, since the lower bound alone would send it to the exponent form as
  // "0E+00".
  bool plain = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e15f);
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  if (plain) return text;
  // "1e-06" -> "1E-06": an upper-case E and at least two exponent digits.
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  char sign = text[e + 1];
  std::string digits = text.substr(e + 2);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  if (digits.size() < 2) digits.insert(0, "0");
  return mantissa + "E" + sign + digits;
}

}  // namespace dispeller
