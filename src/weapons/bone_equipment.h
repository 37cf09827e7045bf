#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the bone.
/// Fires the template "skill/1008" on the common cooldown, in volleys spaced 0.1 s apart.
class BoneEquipment : public Equipment {
 public:
  BoneEquipment() { SkillKey = "1008"; }

 protected:
  float VolleySpacing() const override { return 0.1f; }
};

}  // namespace dispeller
