/*
 * Checked access to one JSON object, with a record of the keys that were asked for. Reading
 * methods add their key to that set even when the field is absent, then check type and range and
 * fail with the full path of the field. Finish compares the object with the set, so it belongs
 * after the last read. Nested objects get readers of their own, each with a separate set that
 * needs its own Finish.
 */
#include "assetgen/field_reader.h"

#include <cmath>

#include "assetgen/manifest_error.h"

namespace assetgen {
namespace {

// std::to_string prints six decimals; the trailing zeros go first, then a bare point: "0.100000"
// becomes "0.1" and "4096.000000" becomes "4096".
std::string Shown(float v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Only a reference to the object is kept, so the JSON must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {
  if (!object_.is_object()) {
    throw ManifestError((where_.empty() ? std::string("entry") : where_) + ": expected an object");
  }
}

std::string FieldReader::Name(const std::string& key) const {
  return where_.empty() ? key : where_ + "." + key;
}

void FieldReader::Fail(const std::string& key, const std::string& problem) const {
  throw ManifestError(Name(key) + ": " + problem);
}

// Does not mark the key as read: a caller that only tests a field must also read it or call Known,
// or Finish rejects it. A key holding null counts as present, so it fails the type check instead
// of yielding the fallback.
bool FieldReader::Has(const std::string& key) const { return object_.contains(key); }

const nlohmann::json& FieldReader::Require(const std::string& key) {
  read_.insert(key);
  if (!object_.contains(key)) Fail(key, "missing");
  return object_.at(key);
}

// The fallback is returned as it is, without a range check.
float FieldReader::Number(const std::string& key, float fallback, float min, float max) {
  if (!Has(key)) {
    read_.insert(key);
    return fallback;
  }
  return RequireNumber(key, min, max);
}

float FieldReader::RequireNumber(const std::string& key, float min, float max) {
  const nlohmann::json& value = Require(key);
  if (!value.is_number()) Fail(key, "expected a number");
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < min || v > max) {
    Fail(key, "expected a number from " + Shown(min) + " to " + Shown(max) + ", got " + value.dump());
  }
  return static_cast<float>(v);
}

int FieldReader::Integer(const std::string& key, int fallback, int min, int max) {
  read_.insert(key);
  if (!Has(key)) return fallback;
  const nlohmann::json& value = object_.at(key);
  // A value written as 3.0 is a floating-point number to the JSON library and is refused.
  if (!value.is_number_integer()) Fail(key, "expected a whole number");
  // Read as 64 bits so that 3000000000, say, is caught by the range check before narrowing to int.
  const long long v = value.get<long long>();
  if (v < min || v > max) {
    Fail(key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                  ", got " + value.dump());
  }
  return static_cast<int>(v);
}

bool FieldReader::Bool(const std::string& key, bool fallback) {
  read_.insert(key);
  if (!Has(key)) return fallback;
  const nlohmann::json& value = object_.at(key);
  if (!value.is_boolean()) Fail(key, "expected true or false");
  return value.get<bool>();
}

std::string FieldReader::String(const std::string& key, const std::string& fallback) {
  read_.insert(key);
  if (!Has(key)) return fallback;
  return RequireString(key);
}

std::string FieldReader::RequireString(const std::string& key) {
  const nlohmann::json& value = Require(key);
  if (!value.is_string()) Fail(key, "expected a text");
  return value.get<std::string>();
}

// Takes the finished name rather than a key, so that ColorList can report an element as
// "palette[2]". A value of another type and a malformed text end in the same error.
Color FieldReader::ParseColorText(const nlohmann::json& value, const std::string& name) {
  if (value.is_string()) {
    if (auto c = Color::Parse(value.get<std::string>())) return *c;
  }
  throw ManifestError(name + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.dump());
}

Color FieldReader::ColorValue(const std::string& key, const Color& fallback) {
  read_.insert(key);
  if (!Has(key)) return fallback;
  return RequireColor(key);
}

Color FieldReader::RequireColor(const std::string& key) {
  return ParseColorText(Require(key), Name(key));
}

std::optional<Color> FieldReader::OptionalColor(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  return RequireColor(key);
}

// Checks the shape only; limits on the two numbers are up to the caller.
std::optional<std::pair<float, float>> FieldReader::Pair(const std::string& key, bool allowScalar) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const nlohmann::json& value = object_.at(key);
  if (allowScalar && value.is_number()) {
    const float v = value.get<float>();
    return std::pair{v, v};
  }
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    Fail(key, allowScalar ? "expected a number or [x, y]" : "expected [x, y]");
  }
  return std::pair{value[0].get<float>(), value[1].get<float>()};
}

std::vector<Color> FieldReader::ColorList(const std::string& key, size_t minCount) {
  std::vector<Color> colors;
  const nlohmann::json& value = Require(key);
  if (!value.is_array()) Fail(key, "expected a list of colours");
  for (size_t i = 0; i < value.size(); ++i) {
    colors.push_back(ParseColorText(value[i], Name(key) + "[" + std::to_string(i) + "]"));
  }
  // Checked after the elements, so a bad colour is reported before a list that is too short.
  if (colors.size() < minCount) {
    Fail(key, "expected at least " + std::to_string(minCount) + " colours");
  }
  return colors;
}

FieldReader FieldReader::Object(const std::string& key) {
  const nlohmann::json& value = Require(key);
  if (!value.is_object()) Fail(key, "expected an object");
  return FieldReader(value, Name(key));
}

// The pointers lead into the JSON itself and stay valid only while it lives unchanged.
std::vector<const nlohmann::json*> FieldReader::Array(const std::string& key) {
  read_.insert(key);
  std::vector<const nlohmann::json*> items;
  if (!Has(key)) return items;
  const nlohmann::json& value = object_.at(key);
  if (!value.is_array()) Fail(key, "expected a list");
  for (const nlohmann::json& item : value) items.push_back(&item);
  return items;
}

// Looks at this object's own keys only; fields inside a nested object are the business of that
// object's reader.
void FieldReader::Finish() const {
  for (const auto& [key, value] : object_.items()) {
    if (key != "note" && read_.count(key) == 0) Fail(key, "unknown field");
  }
}

}  // namespace assetgen
