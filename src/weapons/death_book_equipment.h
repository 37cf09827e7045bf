#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the death book.
/// Fires the template "skill/1004" on the common cooldown. One set of orbiting books per cooldown
/// cycle; no volley.
class DeathBookEquipment : public Equipment {
 public:
  DeathBookEquipment() { SkillKey = "1004"; }
};

}  // namespace dispeller
