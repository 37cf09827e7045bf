#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the poison bottle.
/// Fires the template "skill/1014" on the common cooldown, in volleys spaced 0.15 s apart; each
/// bottle picks its own target.
class PoisonEquipment : public Equipment {
 public:
  PoisonEquipment() { SkillKey = "1014"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
