#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/enchance_type.h"

namespace dispeller {

/// The saved profile: the only game state that outlives a run. A default-constructed record is
/// the profile of a first start.
struct PlayerInfo {
  /// Stored and kept; nothing adds to it or reads it.
  std::vector<std::string> UnlockedCharacters;
  /// Gold owned; may go negative only if a caller spends without checking.
  int32_t Coin = 0;
  int32_t Diamond = 0;
  /// The chapter the next run plays, from 1.
  int32_t Chapter = 1;
  /// Level of every enhancement; a new profile holds all sixteen at 0.
  std::map<EnchanceType, int32_t> enchanceLevels = ZeroEnchanceLevels();

  static std::map<EnchanceType, int32_t> ZeroEnchanceLevels();

  /// One BSON document: "$type" = "PlayerInfo", then the fields by name in declaration order.
  /// Integers are int32 elements, the list an array of strings, the map an embedded document
  /// keyed by the decimal enumeration value.
  std::string ToBson() const;

  /// Reads the BSON document at the start of `bytes`; bytes after its end marker are ignored.
  /// `Coin` and `Chapter` (at least 1) are required; `Diamond`, `UnlockedCharacters` and
  /// `enchanceLevels` (and each of its keys) default to the new profile's values when missing.
  /// A field of the wrong type, an unknown enhancement key, another record type or bytes that
  /// are not one BSON document give none, with the reason in `error`.
  static std::optional<PlayerInfo> FromBson(std::string_view bytes, std::string& error);

  bool operator==(const PlayerInfo&) const = default;
};

}  // namespace dispeller
