/*
 * Converts passive item types to names and back through one table, in which a name's position is
 * its enumeration value.
 */
#include "progression/bonus_type.h"

namespace dispeller {
namespace {

// `none` takes index 0, hence the extra slot; reordering entries would break both conversions.
constexpr std::array<std::string_view, kBonusTypeCount + 1> kNames = {
    "none",  "Damage", "CDR",       "Range",   "ShootSpeed", "Duration", "Armor", "MaxHP",
    "HA",    "MoveSpeed", "Magnent", "Copy",   "Luck",       "Exp",      "Gold"};

}  // namespace

std::string BonusTypeName(BonusType type) {
  const auto value = static_cast<int32_t>(type);
  if (value < 0 || value > kBonusTypeCount) return std::to_string(value);
  return std::string(kNames[static_cast<size_t>(value)]);
}

std::optional<BonusType> BonusTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<BonusType>(i);
  return std::nullopt;
}

}  // namespace dispeller
