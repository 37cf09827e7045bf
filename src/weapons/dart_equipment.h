#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// The slot of the dart, which releases a spiral of darts ("skill/1013"). One fired skill per
/// cooldown carries the whole burst, so the slot has no volley.
class DartEquipment : public Equipment {
 public:
  DartEquipment() { SkillKey = "1013"; }
};

}  // namespace dispeller
