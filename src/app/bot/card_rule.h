#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"

namespace dispeller {

/// One card of the level-up choice as the player reads it: a weapon or a passive item, new or
/// the next level of one owned.
struct CardOffer {
  EquipmentType equipment = EquipmentType::none;
  BonusType bonus = BonusType::none;
  bool isUpgrade = false;
};

/// What the rule needs to know about the run.
struct CardRuleContext {
  /// The hero carries this weapon.
  std::function<bool(EquipmentType)> ownsWeapon;
  /// The weapon a passive item prepares for evolution (`none` when it prepares none).
  std::function<EquipmentType(BonusType)> evolutionOf;
};

/// The bot's plain rule for the level-up choice: upgrades of owned weapons first, then new
/// weapons, then passive items that prepare an owned weapon's evolution, then any other passive
/// item. Ties go to the card shown first. None when no card is offered. (Evolutions are not
/// offered here: a chest grants them.)
std::optional<size_t> PickCard(const std::vector<CardOffer>& offers, const CardRuleContext& context);

}  // namespace dispeller
