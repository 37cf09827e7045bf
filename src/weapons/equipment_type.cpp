/*
 * Converts weapon types to and from their names and weapon keys, and tells which types have an
 * evolved form. Both name lookups use one table whose positions are the enumeration values, so its
 * order must follow the enumeration.
 */
#include "weapons/equipment_type.h"

namespace dispeller {
namespace {

constexpr std::array<std::string_view, kEquipmentTypeCount + 1> kNames = {
    "none", "FollowMagic", "Boomerang",  "Axe",     "DeathBook", "Garlic", "Wipe",   "Knife",
    "Bone", "FlameSword",  "FrostArrow", "Thunder", "Shuttle",   "Dart",   "Poison", "Shield"};

}  // namespace

std::string EquipmentTypeName(EquipmentType type) {
  const auto value = static_cast<int32_t>(type);
  // Checked before the table is indexed; 16, for example, comes back as "16".
  if (value < 0 || value > kEquipmentTypeCount) return std::to_string(value);
  return std::string(kNames[static_cast<size_t>(value)]);
}

// "none" counts as a known name and gives `EquipmentType::none`, not an empty result.
std::optional<EquipmentType> EquipmentTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<EquipmentType>(i);
  return std::nullopt;
}

bool CanEvolve(EquipmentType type) {
  switch (type) {
    case EquipmentType::Axe:
    case EquipmentType::DeathBook:
    case EquipmentType::Wipe:
    case EquipmentType::Bone:
    case EquipmentType::FlameSword:
    case EquipmentType::Thunder:
      return true;
    default:
      return false;
  }
}

std::string WeaponKeyOf(EquipmentType type) {
  const auto value = static_cast<int32_t>(type);
  if (value < 1 || value > kEquipmentTypeCount) return {};
  return std::to_string(1000 + value);
}

}  // namespace dispeller
