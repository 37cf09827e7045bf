/*
 * Turns a lane value into its spelled name through a table indexed by the enum's number, so the
 * table must keep the enumeration's order.
 */
#include "frame/active_type.h"

namespace dispeller {

std::string_view ActiveTypeName(ActiveType type) {
  static constexpr std::array<std::string_view, kActiveTypeCount> names = {
      "none",      "Always",        "PropertyBuff", "Create",        "Equipment",
      "SkillBuff", "SkillMovement", "Skill",        "BeforeAttack",  "Attack",
      "Attacked",  "Charactor",     "Pick",         "BeforeGetHurt", "Monster",
      "GetHurt",   "BeInjured",     "LateDo",       "GUI",           "Destroy"};
  int index = static_cast<int>(type);
  // A cast value such as -1 or 20 yields an empty view instead of indexing outside the table.
  return index >= 0 && index < kActiveTypeCount ? names[index] : std::string_view();
}

}  // namespace dispeller
