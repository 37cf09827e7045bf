#pragma once
#include <optional>
#include <utility>

namespace dispeller {

/// Reverse lookups on key-value containers (std::map and friends): which key holds a value.
/// The search walks the container in its own key order; the first match wins.
struct DictionaryExtension {
  /// The first key whose value equals `value`, or the key type's default value (0, empty text)
  /// when no value matches. A caller that must tell "not found" from a real default key uses
  /// `TryFindKeyFromValue`.
  template <typename Map, typename Value>
  static typename Map::key_type FindKeyFromValue(const Map& dictionary, const Value& value) {
    return FindKeyValuePairFromValue(dictionary, value).first;
  }

  /// As `FindKeyFromValue`, returning the whole pair; a default pair when nothing matches.
  template <typename Map, typename Value>
  static std::pair<typename Map::key_type, typename Map::mapped_type> FindKeyValuePairFromValue(
      const Map& dictionary, const Value& value) {
    for (const auto& [key, mapped] : dictionary)
      if (mapped == value) return {key, mapped};
    return {};
  }

  /// The first key whose value equals `value`, or nothing.
  template <typename Map, typename Value>
  static std::optional<typename Map::key_type> TryFindKeyFromValue(const Map& dictionary,
                                                                   const Value& value) {
    for (const auto& [key, mapped] : dictionary)
      if (mapped == value) return key;
    return std::nullopt;
  }
};

}  // namespace dispeller
