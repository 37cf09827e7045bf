#pragma once
#include <array>
#include <cstdint>

namespace dispeller {

/// The sixteen permanent enhancements, one per hero stat. The values are stored in the save file
/// as the keys of the level map, so they must never be renumbered.
enum class EnchanceType : int32_t {
  Damage = 0,
  AttackSpeed = 1,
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
  Rebirth = 15,
};

inline constexpr int32_t kEnchanceTypeCount = 16;

/// Every enhancement in enumeration order.
inline constexpr std::array<EnchanceType, kEnchanceTypeCount> kAllEnchanceTypes = [] {
  std::array<EnchanceType, kEnchanceTypeCount> all{};
  for (int32_t i = 0; i < kEnchanceTypeCount; ++i) all[i] = static_cast<EnchanceType>(i);
  return all;
}();

}  // namespace dispeller
