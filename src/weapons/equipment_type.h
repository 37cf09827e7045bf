#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dispeller {

/// The fifteen weapons. The weapon key of type n is "1000 + n" ("1001" .. "1015"); an evolved
/// weapon's key adds "s" ("1003s").
enum class EquipmentType : int32_t {
  none = 0,
  FollowMagic = 1,
  Boomerang = 2,
  Axe = 3,
  DeathBook = 4,
  Garlic = 5,
  Wipe = 6,
  Knife = 7,
  Bone = 8,
  FlameSword = 9,
  FrostArrow = 10,
  Thunder = 11,
  Shuttle = 12,
  Dart = 13,
  Poison = 14,
  Shield = 15,
};

inline constexpr int32_t kEquipmentTypeCount = 15;

/// The types 1 to 15 in enumeration order.
inline constexpr std::array<EquipmentType, kEquipmentTypeCount> kEquipmentTypes = {
    EquipmentType::FollowMagic, EquipmentType::Boomerang, EquipmentType::Axe,
    EquipmentType::DeathBook,   EquipmentType::Garlic,    EquipmentType::Wipe,
    EquipmentType::Knife,       EquipmentType::Bone,      EquipmentType::FlameSword,
    EquipmentType::FrostArrow,  EquipmentType::Thunder,   EquipmentType::Shuttle,
    EquipmentType::Dart,        EquipmentType::Poison,    EquipmentType::Shield};

/// The enumeration name ("Knife", "none"); the decimal value for a number outside the enum.
std::string EquipmentTypeName(EquipmentType type);
/// The type of an enumeration name (exact spelling); nothing for an unknown name.
std::optional<EquipmentType> EquipmentTypeFromName(std::string_view name);
/// Whether the type has an evolved form (Axe, DeathBook, Wipe, Bone, FlameSword, Thunder).
bool CanEvolve(EquipmentType type);
/// The plain weapon key ("1007"), or "" for a type outside 1 to 15.
std::string WeaponKeyOf(EquipmentType type);

}  // namespace dispeller
