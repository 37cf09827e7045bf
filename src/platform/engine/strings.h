#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Player-facing texts by key, one table per language: the JSON object resources "Strings/zh"
/// and "Strings/en" (key → text). Labels carry a key instead of a text, and code asks for the
/// text of a key, so a change of language reaches every screen.
class Strings {
 public:
  /// The language shown when none was chosen, and the table a missing key falls back to.
  static constexpr std::string_view kDefaultLanguage = "zh";

  /// Shows `language` ("zh" or "en") from now on; any other code shows the default language.
  static void SetLanguage(std::string_view language);
  static const std::string& Language();

  /// The text of `key` in the current language; the default language's text when the current
  /// table lacks it; the key itself, with one error line per key, when no table has it.
  static std::string Get(std::string_view key);
  /// Whether the current or the default table holds `key`.
  static bool Has(std::string_view key);
  /// Get(key) with "{0}", "{1}", ... replaced by `args` in order.
  static std::string Format(std::string_view key, std::initializer_list<std::string> args);
  /// `pattern` with "{0}", "{1}", ... replaced by `args`.
  static std::string Substitute(std::string pattern, std::initializer_list<std::string> args);

  /// Raised whenever the language changes or the tables are read again, so labels that cache a
  /// text know to look it up anew.
  static unsigned Version();
  /// Forgets the tables; they are read again on next use (the resource cache was cleared).
  static void ClearTables();
  /// ClearTables and back to the default language (tests, a fresh start).
  static void Reset();
};

}  // namespace engine
