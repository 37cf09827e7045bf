#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the axe.
/// Fires the template "skill/1003" on the common cooldown, in volleys spaced 0.15 s apart.
class AxeEquipment : public Equipment {
 public:
  AxeEquipment() { SkillKey = "1003"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
