#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the frost arrow.
/// Fires the template "skill/1010" on the common cooldown, in volleys spaced 0.1 s apart.
class FrostArrowEquipment : public Equipment {
 public:
  FrostArrowEquipment() { SkillKey = "1010"; }

 protected:
  float VolleySpacing() const override { return 0.1f; }
};

}  // namespace dispeller
