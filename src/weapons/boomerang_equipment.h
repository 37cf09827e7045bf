#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the boomerang.
/// Fires the template "skill/1002" on the common cooldown, in volleys spaced 0.15 s apart.
class BoomerangEquipment : public Equipment {
 public:
  BoomerangEquipment() { SkillKey = "1002"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
