#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the shuttle.
/// Fires the template "skill/1012" on the common cooldown, in volleys spaced 0.15 s apart.
class ShuttleEquipment : public Equipment {
 public:
  ShuttleEquipment() { SkillKey = "1012"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
