#include "platform/device/system_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Chinese variants: the script decides when given, else the region; plain "zh" is simplified.
SystemLanguage ChineseVariant(std::string_view rest) {
  std::string tail = Lower(rest);
  auto has = [&](std::string_view part) {
    // A whole subtag: bounded by separators or the ends of the text.
    for (size_t at = tail.find(part); at != std::string::npos; at = tail.find(part, at + 1)) {
      size_t end = at + part.size();
      bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(tail[at - 1]));
      bool endOk = end == tail.size() || !std::isalpha(static_cast<unsigned char>(tail[end]));
      if (startOk && endOk) return true;
    }
    return false;
  };
  if (has("hant")) return SystemLanguage::ChineseTraditional;
  if (has("hans")) return SystemLanguage::ChineseSimplified;
  if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
  return SystemLanguage::ChineseSimplified;
}

}  // namespace

SystemLanguage LanguageFromCode(std::string_view code) {
  // The language is the part before the first territory, script, codeset or modifier separator.
  size_t end = code.find_first_of("_-.@");
  std::string language = Lower(code.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? std::string_view{} : code.substr(end);
  // Only the territory and script count for Chinese; drop the codeset and modifier.
  rest = rest.substr(0, std::min(rest.find('.'), rest.find('@')));

  if (language == "zh") return ChineseVariant(rest);
  if (language == "en" || language == "c" || language == "posix") return SystemLanguage::English;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "ko") return SystemLanguage::Korean;
  if (language == "fr") return SystemLanguage::French;
  if (language == "de") return SystemLanguage::German;
  if (language == "es") return SystemLanguage::Spanish;
  if (language == "pt") return SystemLanguage::Portuguese;
  if (language == "it") return SystemLanguage::Italian;
  if (language == "ru") return SystemLanguage::Russian;
  return SystemLanguage::Unknown;
}

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string LanguageCodeFromEnvironment(const EnvironmentLookup& environment) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = environment(name); value && !value->empty()) return *value;
  }
  return {};
}

}  // namespace platform
