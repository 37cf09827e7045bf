#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the shield.
/// Fires the template "skill/1015" on the common cooldown. One shield per cooldown cycle; no
/// volley.
class ShieldEquipment : public Equipment {
 public:
  ShieldEquipment() { SkillKey = "1015"; }
};

}  // namespace dispeller
