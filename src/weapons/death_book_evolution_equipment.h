#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the evolved death book.
/// Fires the template "skill/1004s" on the common cooldown. One set of orbiting books per cooldown
/// cycle; no volley.
class DeathBookEvolutionEquipment : public Equipment {
 public:
  DeathBookEvolutionEquipment() { SkillKey = "1004s"; }
};

}  // namespace dispeller
