#pragma once
#include <optional>
#include <string>

#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// What a weapon becomes: the passive item that prepares it and the evolved form's name.
struct WeaponEvolution {
  BonusType bonus = BonusType::none;
  std::string evolvedName;
};

/// The evolution of `type`, if a passive item leads to one. The evolved form's name is the string
/// "weapon." + the weapon's key + "s" in the language on screen, else the weapon's own name.
std::optional<WeaponEvolution> EvolutionOf(EquipmentType type);

/// Fills one row of the home screen's weapon list ("SkillInfoItem") for `type`: "Img_Icon",
/// "Txt_Name", "Txt_Description", "Txt_MaxLevel", and under "EvolutionPanel" either "Evolution"
/// ("Img_BonusIcon", "Txt_BonusName", "Img_EvolutionIcon", "Txt_EvolutionName") or
/// "Txt_NoEvolution".
void FillSkillInfoItem(engine::GameObject& item, EquipmentType type);

}  // namespace dispeller
