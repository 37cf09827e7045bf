#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace dispeller {

/// The scheduler's lanes. The pass runs them in `kActivePassOrder`, not in enumeration order.
enum class ActiveType : int32_t {
  none = 0,
  Always = 1,
  PropertyBuff = 2,
  Create = 3,
  Equipment = 4,
  SkillBuff = 5,
  SkillMovement = 6,
  Skill = 7,
  BeforeAttack = 8,
  Attack = 9,
  Attacked = 10,
  Charactor = 11,
  Pick = 12,
  BeforeGetHurt = 13,
  Monster = 14,
  GetHurt = 15,
  BeInjured = 16,
  LateDo = 17,
  GUI = 18,
  Destroy = 19,
};
inline constexpr int kActiveTypeCount = 20;

/// Lanes run after `Always` while the game clock runs: movement before skills, skills before
/// hits, hits before damage taken, clean-ups and screen effects last (`SkillBuff` before
/// `Equipment`).
inline constexpr std::array<ActiveType, 18> kActivePassOrder = {
    ActiveType::PropertyBuff, ActiveType::Create,        ActiveType::SkillBuff,
    ActiveType::Equipment,    ActiveType::SkillMovement, ActiveType::Skill,
    ActiveType::BeforeAttack, ActiveType::Attack,        ActiveType::Attacked,
    ActiveType::Charactor,    ActiveType::Pick,          ActiveType::BeforeGetHurt,
    ActiveType::Monster,      ActiveType::GetHurt,       ActiveType::BeInjured,
    ActiveType::LateDo,       ActiveType::GUI,           ActiveType::Destroy};

/// The value's name as written in code ("Create", "Charactor"); "" outside the enumeration.
std::string_view ActiveTypeName(ActiveType type);

/// Gate of a scheduler entry; only `none` is open (the others have no state).
enum class Condition : int32_t {
  none = 0,
  SelfHPBelow50Percent = 1,
  SelfHPBelow20Percent = 2,
};
inline constexpr int kConditionCount = 3;

}  // namespace dispeller
