#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// The slot of the evolved flame sword, which throws a full ring of piercing fireballs
/// ("skill/1009s"). One fired skill per cooldown carries the whole burst, so the slot has no
/// volley.
class FlameSwordEvolutionEquipment : public Equipment {
 public:
  FlameSwordEvolutionEquipment() { SkillKey = "1009s"; }
};

}  // namespace dispeller
