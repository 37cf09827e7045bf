#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the thunder.
/// Fires the template "skill/1011" on the common cooldown, in volleys spaced 0.08 s apart; each
/// bolt picks its own target.
class ThunderEquipment : public Equipment {
 public:
  ThunderEquipment() { SkillKey = "1011"; }

 protected:
  float VolleySpacing() const override { return 0.08f; }
};

}  // namespace dispeller
