#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The user's interface language, as far as the services tell languages apart.
enum class SystemLanguage {
  Unknown,
  English,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Portuguese,
  Italian,
  Russian,
};

/// Maps a language code to a language: command-line codes ("zh", "en"), POSIX locale names
/// ("zh_CN.UTF-8", "en_US", "C") and BCP 47 tags ("zh-Hant", "pt-BR"). Chinese without a region or
/// script, or with CN/SG/Hans, is simplified; TW/HK/MO/Hant is traditional. "C" and "POSIX" are
/// English. Anything else not listed is Unknown.
SystemLanguage LanguageFromCode(std::string_view code);

/// Reads an environment variable; none when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process environment.
EnvironmentLookup ProcessEnvironment();

/// The locale name that decides the language of messages, by the POSIX precedence: the first
/// non-empty of LC_ALL, LC_MESSAGES, LANG. Empty when none is set.
std::string LanguageCodeFromEnvironment(const EnvironmentLookup& environment);

}  // namespace platform
