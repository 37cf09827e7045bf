#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the evolved axe.
/// Fires the template "skill/1003s" on the common cooldown, in volleys spaced 0.15 s apart.
class AxeEvolutionEquipment : public Equipment {
 public:
  AxeEvolutionEquipment() { SkillKey = "1003s"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
