#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the evolved wipe.
/// Fires the template "skill/1006s" on the common cooldown. One pair of travelling slashes per
/// cooldown cycle; no volley.
class WipeEvolutionEquipment : public Equipment {
 public:
  WipeEvolutionEquipment() { SkillKey = "1006s"; }
};

}  // namespace dispeller
