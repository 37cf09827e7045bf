/*
 * Looks up texts by key in language tables that are read from JSON on first use and kept in one
 * static state. A lookup tries the current language's table, then the default one. Language
 * changes and ClearTables raise the version, while loading a table leaves it alone.
 */
#include "platform/engine/strings.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string language{Strings::kDefaultLanguage};
  std::map<std::string, Table, std::less<>> tables;
  std::set<std::string, std::less<>> reportedMissing;
  unsigned version = 1;
};
State& S() {
  static State state;
  return state;
}

Table ReadTable(const std::string& language) {
  Table table;
  const std::string path = "Strings/" + language;
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return table;
  // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
  // and so ends in the error below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Error("String table \"" + path + "\" is not a JSON object; its texts are missing");
    return table;
  }
  for (const auto& [key, value] : json.items()) {
    if (value.is_string())
      table.emplace(key, value.get<std::string>());
    else
      Log::Error("String table \"" + path + "\": the value of \"" + key + "\" is not a text");
  }
  return table;
}

const Table& TableOf(std::string_view language) {
  State& s = S();
  auto it = s.tables.find(language);
  // The empty table of a missing or malformed resource is cached too, so it is not read again
  // until ClearTables.
  if (it == s.tables.end())
    it = s.tables.emplace(std::string(language), ReadTable(std::string(language))).first;
  return it->second;
}

const std::string* Find(std::string_view key) {
  const Table& current = TableOf(S().language);
  if (auto it = current.find(key); it != current.end()) return &it->second;
  const Table& fallback = TableOf(Strings::kDefaultLanguage);
  if (auto it = fallback.find(key); it != fallback.end()) return &it->second;
  return nullptr;
}

}  // namespace

void Strings::SetLanguage(std::string_view language) {
  std::string chosen = language == "en" ? "en" : std::string(kDefaultLanguage);
  if (chosen == S().language) return;
  S().language = std::move(chosen);
  ++S().version;
}

const std::string& Strings::Language() { return S().language; }

std::string Strings::Get(std::string_view key) {
  if (const std::string* text = Find(key)) return *text;
  // The insertion succeeds only the first time, so repeated lookups of a missing key log once
  // until ClearTables empties the set.
  if (S().reportedMissing.emplace(key).second)
    Log::Error("String table has no text for \"" + std::string(key) + "\"");
  return std::string(key);
}

bool Strings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Strings::Substitute(std::string pattern, std::initializer_list<std::string> args) {
  size_t index = 0;
  for (const std::string& arg : args) {
    const std::string marker = "{" + std::to_string(index++) + "}";
    // The search resumes behind the inserted text, so an argument that contains its own marker,
    // such as "{0}" for index 0, cannot loop forever.
    for (size_t at = pattern.find(marker); at != std::string::npos;
         at = pattern.find(marker, at + arg.size()))
      pattern.replace(at, marker.size(), arg);
  }
  return pattern;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string> args) {
  return Substitute(Get(key), args);
}

unsigned Strings::Version() { return S().version; }

void Strings::ClearTables() {
  State& s = S();
  s.tables.clear();
  s.reportedMissing.clear();
  ++s.version;
}

void Strings::Reset() {
  ClearTables();
  // ClearTables has already raised the version, so the language is set directly here.
  S().language = std::string(kDefaultLanguage);
}

}  // namespace engine
