#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the evolved bone.
/// Fires the template "skill/1008s" on the common cooldown, in volleys spaced 0.1 s apart.
class BoneEvolutionEquipment : public Equipment {
 public:
  BoneEvolutionEquipment() { SkillKey = "1008s"; }

 protected:
  float VolleySpacing() const override { return 0.1f; }
};

}  // namespace dispeller
