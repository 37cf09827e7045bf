/*
 * Converts a profile to one BSON document and back. Writing goes through an ordered JSON object,
 * so the fields keep a fixed order in the bytes. Reading checks the length prefix, lets the
 * library's event parser fill a depth-limited builder, and then picks out and type-checks the
 * known fields. The first failure ends the reading with a reason in the caller's string, so a
 * partly filled record is never returned.
 */
#include "profile/player_info.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace dispeller {
namespace {

using nlohmann::json;

constexpr std::string_view kTypeKey = "$type";
constexpr std::string_view kTypeName = "PlayerInfo";
// The record nests two levels (the list and the map); anything much deeper is not ours, and
// refusing it keeps a crafted file from exhausting the stack in the recursive reader.
constexpr size_t kMaxDepth = 8;

// Builds the document the way the library's own reader does, but with a nesting limit.
class BoundedDocumentBuilder {
 public:
  explicit BoundedDocumentBuilder(json& root) : root_(root) {}

  // A handler that returns false stops the parser. Put returns the address of the stored value, so
  // plain values never stop it; only Open and parse_error do.
  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(json::number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return Put(value) != nullptr;
  }
  bool string(json::string_t& value) { return Put(std::move(value)) != nullptr; }
  bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))) != nullptr; }
  bool start_object(size_t) { return Open(json::object()); }
  bool start_array(size_t) { return Open(json::array()); }
  // A name arrives before its value and waits here until Put uses it. Names inside a nested
  // container may overwrite it, because the container's own slot has been made by then.
  bool key(json::string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Returning false makes sax_parse report failure by its result, with the message kept for
  // Error().
  bool parse_error(size_t, const std::string&, const json::exception& ex) {
    error_ = ex.what();
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  // Stores the value as the root when no container is open, else at the end of the open list or
  // under the pending name of the open map. The returned pointer is what Open pushes to make a new
  // container the current one.
  json* Put(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A name that occurs twice in one map keeps its last value.
    json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Open(json container) {
    // Checked before the push, and the root counts: eight containers may be open at once and a
    // ninth is refused.
    if (open_.size() >= kMaxDepth) {
      error_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  // Containers being filled; each is the last element of its parent, so no pointer here is
  // invalidated by later insertions.
  std::vector<json*> open_;
  std::string key_;
  std::string error_;
};

bool ToInt32(const json& value, int32_t& out) {
  // The library counts unsigned numbers as integers too, so they are excluded here and get their
  // own range check below. Floating-point values are refused even when whole, and `out` is left
  // untouched on every failure.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    auto v = value.get<json::number_integer_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (value.is_number_unsigned()) {
    auto v = value.get<json::number_unsigned_t>();
    if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  return false;
}

// The map key of an enhancement: its enumeration value in canonical decimal ("0" to "15").
std::optional<EnchanceType> ParseLevelKey(const std::string& key) {
  // from_chars stops at the first character that is not part of the number, so comparing `end`
  // refuses "3x". Converting the value back to text refuses spellings such as "03" or "-0", which
  // would otherwise be second names for the same enhancement.
  int32_t value = -1;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc() || end != key.data() + key.size() || value < 0 ||
      value >= kEnchanceTypeCount || std::to_string(value) != key)
    return std::nullopt;
  return static_cast<EnchanceType>(value);
}

// Text from a damaged file goes into log lines: one line each, so no control characters, and
// short enough to read.
std::string Printable(std::string_view text) {
  std::string shown;
  // The limit counts bytes. The cast to unsigned matters where char is signed: UTF-8 bytes from
  // 0x80 up would be negative and be replaced as control characters.
  for (char c : text.substr(0, 40))
    shown.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  if (text.size() > 40) shown += "...";
  return shown;
}

std::optional<PlayerInfo> Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::map<EnchanceType, int32_t> PlayerInfo::ZeroEnchanceLevels() {
  std::map<EnchanceType, int32_t> levels;
  for (EnchanceType type : kAllEnchanceTypes) levels[type] = 0;
  return levels;
}

std::string PlayerInfo::ToBson() const {
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  // The map runs in numeric order and ordered_json keeps it, so "10" follows "9" rather than "1".
  // Equal profiles therefore give equal bytes, which Player::Save relies on to notice an unchanged
  // one.
  for (const auto& [type, level] : enchanceLevels)
    levels[std::to_string(static_cast<int32_t>(type))] = level;
  nlohmann::ordered_json document = {
      {kTypeKey, kTypeName}, {"UnlockedCharacters", UnlockedCharacters},
      {"Coin", Coin},        {"Diamond", Diamond},
      {"Chapter", Chapter},  {"enchanceLevels", std::move(levels)},
  };
  std::vector<uint8_t> bytes = nlohmann::ordered_json::to_bson(document);
  return {bytes.begin(), bytes.end()};
}

std::optional<PlayerInfo> PlayerInfo::FromBson(std::string_view bytes, std::string& error) {
  if (bytes.empty()) return Fail(error, "the file is empty");
  // A BSON document starts with its total length (little-endian int32), so the record's end is
  // known before reading it; whatever follows belongs to no record.
  if (bytes.size() < 5) return Fail(error, "too short for a BSON document");
  uint32_t declared = 0;
  // Starts at the highest byte: 2C 01 00 00 (hex) gives 0, 0, 1 and then 1 * 256 + 44 = 300. The
  // cast keeps bytes above 0x7F from being sign-extended.
  for (int i = 3; i >= 0; --i) declared = (declared << 8) | static_cast<uint8_t>(bytes[i]);
  // The upper check keeps the end iterator below inside `bytes`. A negative stored length is a
  // huge unsigned number here and fails it too.
  if (declared < 5 || declared > bytes.size())
    return Fail(error, "the BSON document claims " +
                           std::to_string(static_cast<int32_t>(declared)) +
                           " bytes but the file has " + std::to_string(bytes.size()));

  json document;
  BoundedDocumentBuilder builder(document);
  bool parsed = false;
  try {
    // Only the declared range is parsed, and strict mode requires the document to use all of it.
    // In a 400-byte file that declares 300, the last 100 bytes are not looked at.
    parsed = json::sax_parse(bytes.begin(), bytes.begin() + declared, &builder,
                             json::input_format_t::bson, /*strict=*/true);
  } catch (const json::exception& ex) {
    return Fail(error, std::string("not a BSON document: ") + ex.what());
  }
  // Reached when the parser reported an error or Open refused the depth; the builder holds the
  // reason for both.
  if (!parsed) return Fail(error, "not a BSON document: " + builder.Error());

  auto type = document.find(kTypeKey);
  if (type == document.end() || !type->is_string())
    return Fail(error, "the document names no record type");
  if (type->get_ref<const std::string&>() != kTypeName)
    return Fail(error, "the record is a " + Printable(type->get_ref<const std::string&>()) +
                           ", not a PlayerInfo");

  // Starts from the new profile's values, so an absent optional field needs no handling of its
  // own.
  PlayerInfo info;
  // Returns false only after setting `error`. An absent optional field returns true and leaves
  // `out` at its default.
  auto readInt = [&](const char* name, bool required, int32_t& out) {
    auto it = document.find(name);
    if (it == document.end()) {
      if (required) error = std::string("field ") + name + " is missing";
      return !required;
    }
    if (!ToInt32(*it, out)) {
      error = std::string("field ") + name + " is not a 32-bit integer";
      return false;
    }
    return true;
  };
  // Evaluation stops at the first failure, so `error` names the first bad field in this order.
  if (!readInt("Coin", true, info.Coin) || !readInt("Diamond", false, info.Diamond) ||
      !readInt("Chapter", true, info.Chapter))
    return std::nullopt;
  if (info.Chapter < 1)
    return Fail(error, "field Chapter is " + std::to_string(info.Chapter) + ", below 1");

  if (auto it = document.find("UnlockedCharacters"); it != document.end()) {
    if (!it->is_array()) return Fail(error, "field UnlockedCharacters is not a list");
    for (const json& name : *it) {
      if (!name.is_string()) return Fail(error, "field UnlockedCharacters holds a non-text entry");
      info.UnlockedCharacters.push_back(name.get<std::string>());
    }
  }

  if (auto it = document.find("enchanceLevels"); it != document.end()) {
    if (!it->is_object()) return Fail(error, "field enchanceLevels is not a map");
    for (const auto& [key, level] : it->items()) {
      std::optional<EnchanceType> type = ParseLevelKey(key);
      if (!type)
        return Fail(error, "field enchanceLevels has the unknown key \"" + Printable(key) + "\"");
      // Overwrites the default 0 of a known enhancement. ParseLevelKey has already limited the
      // key, so no extra entry can appear; the level itself may be any 32-bit value, negative ones
      // included.
      if (!ToInt32(level, info.enchanceLevels[*type]))
        return Fail(error, "enchanceLevels \"" + Printable(key) + "\" is not a 32-bit integer");
    }
  }
  return info;
}

}  // namespace dispeller
