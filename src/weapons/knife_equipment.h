#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the knife.
/// Fires the template "skill/1007" on the common cooldown, in volleys spaced 0.15 s apart.
class KnifeEquipment : public Equipment {
 public:
  KnifeEquipment() { SkillKey = "1007"; }

 protected:
  float VolleySpacing() const override { return 0.15f; }
};

}  // namespace dispeller
