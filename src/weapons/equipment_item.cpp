/*
 * Stores a weapon's level, then rebuilds its description through the roster, which reads the slot;
 * the slot's own level must therefore change first.
 */
#include "weapons/equipment_item.h"

#include "weapons/equipment_manager.h"

namespace dispeller {

void EquipmentItem::SetLevel(int32_t value) {
  level = value;
  EquipmentManager& roster = EquipmentManager::Instance();
  Data = roster.GetEquipmentGamingDataString(type);
  if (value != 0 && type == EquipmentType::Garlic) roster.UpdateSkillRange();
}

}  // namespace dispeller
