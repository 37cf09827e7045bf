#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace dispeller {

/// The eight values of a weapon that its table row gives and its level raises.
enum class SkillUpgradeType : int32_t {
  none = 0,
  Damage = 1,
  AttackSpeed = 2,
  CD = 3,
  Range = 4,
  ShootSpeed = 5,
  Duration = 6,
  BulletCount = 7,
  PenetrateCount = 8,
};

/// Every value except `none`, in enumeration order.
inline constexpr std::array<SkillUpgradeType, 8> kSkillUpgradeTypes = {
    SkillUpgradeType::Damage,      SkillUpgradeType::AttackSpeed,   SkillUpgradeType::CD,
    SkillUpgradeType::Range,       SkillUpgradeType::ShootSpeed,    SkillUpgradeType::Duration,
    SkillUpgradeType::BulletCount, SkillUpgradeType::PenetrateCount};

/// The enumeration name ("Damage"); "none" for anything else.
std::string_view SkillUpgradeTypeName(SkillUpgradeType type);

}  // namespace dispeller
