#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "assetgen/color.h"

namespace assetgen {

/// Reads the fields of one JSON object of the manifest with checks. Every failure throws
/// ManifestError naming the field by its path inside the entry ("layers[2].border.width").
/// Finish() rejects fields nobody read, so a misspelt option fails instead of being ignored;
/// the key "note" is free for authors' remarks.
class FieldReader {
 public:
  /// `where`: the path of this object inside the entry; empty for the entry itself.
  FieldReader(const nlohmann::json& object, std::string where);

  bool Has(const std::string& key) const;
  /// Declares an optional key understood although this reader did not read it.
  void Known(const std::string& key) { read_.insert(key); }
  /// The raw value; throws when missing.
  const nlohmann::json& Require(const std::string& key);

  float Number(const std::string& key, float fallback, float min = -1e9f, float max = 1e9f);
  float RequireNumber(const std::string& key, float min = -1e9f, float max = 1e9f);
  int Integer(const std::string& key, int fallback, int min, int max);
  bool Bool(const std::string& key, bool fallback);
  std::string String(const std::string& key, const std::string& fallback);
  std::string RequireString(const std::string& key);
  Color ColorValue(const std::string& key, const Color& fallback);
  Color RequireColor(const std::string& key);
  std::optional<Color> OptionalColor(const std::string& key);
  /// [x, y] pairs; a single number n reads as [n, n] when `allowScalar`.
  std::optional<std::pair<float, float>> Pair(const std::string& key, bool allowScalar = false);
  std::vector<Color> ColorList(const std::string& key, size_t minCount);

  /// A nested object's reader; throws when the value is not an object.
  FieldReader Object(const std::string& key);
  /// The elements of an array field (empty when missing); throws when not an array.
  std::vector<const nlohmann::json*> Array(const std::string& key);

  /// Throws naming the first unknown key.
  void Finish() const;

  /// "where.key", the name used in messages.
  std::string Name(const std::string& key) const;
  /// Throws ManifestError "<name of key>: <problem>".
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

  static Color ParseColorText(const nlohmann::json& value, const std::string& name);

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::set<std::string> read_;
};

}  // namespace assetgen
