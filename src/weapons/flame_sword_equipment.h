#pragma once
#include "weapons/equipment.h"

namespace dispeller {

/// The slot of the flame sword, which throws a fan of fireballs ("skill/1009"). One fired skill per
/// cooldown carries the whole burst, so the slot has no volley.
class FlameSwordEquipment : public Equipment {
 public:
  FlameSwordEquipment() { SkillKey = "1009"; }
};

}  // namespace dispeller
