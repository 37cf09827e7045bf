#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the wipe, the weapon every run starts with.
/// Fires the template "skill/1006" on the common cooldown. One sweep per cooldown cycle; no volley.
class WipeEquipment : public Equipment {
 public:
  WipeEquipment() { SkillKey = "1006"; }
};

}  // namespace dispeller
