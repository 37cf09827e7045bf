#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the homing magic missile.
/// Fires the template "skill/1001" on the common cooldown, in volleys spaced 0.15 s apart.
class FollowMagicEquipment : public Equipment {
 public:
  FollowMagicEquipment() { SkillKey = "1001"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
