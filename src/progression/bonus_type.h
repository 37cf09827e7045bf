#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dispeller {

/// The fourteen passive items, one per hero statistic except attack speed and revivals. The
/// enumeration names are the row keys of table "bonus" and the icon names under "Bonus/".
enum class BonusType : int32_t {
  none = 0,
  Damage = 1,
  CDR = 2,
  Range = 3,
  ShootSpeed = 4,
  Duration = 5,
  Armor = 6,
  MaxHP = 7,
  HA = 8,
  MoveSpeed = 9,
  Magnent = 10,
  Copy = 11,
  Luck = 12,
  Exp = 13,
  Gold = 14,
};

inline constexpr int32_t kBonusTypeCount = 14;

/// The types 1 to 14 in enumeration order.
inline constexpr std::array<BonusType, kBonusTypeCount> kBonusTypes = [] {
  std::array<BonusType, kBonusTypeCount> all{};
  for (int32_t i = 0; i < kBonusTypeCount; ++i) all[i] = static_cast<BonusType>(i + 1);
  return all;
}();

/// The enumeration name ("Damage", "none"); the decimal value for a number outside the enum.
std::string BonusTypeName(BonusType type);
/// The type of an enumeration name (exact spelling); nothing for an unknown name.
std::optional<BonusType> BonusTypeFromName(std::string_view name);

}  // namespace dispeller
