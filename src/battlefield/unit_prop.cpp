/*
 * Keeps a unit's derived values in step with their bases and percentages. Each setter first
 * refuses non-finite input. The base and percentage setters for hit points both go through
 * SetMaxHP, the one place where a change of the maximum adjusts the current hit points.
 */
#include "battlefield/unit_prop.h"

#include <algorithm>
#include <cmath>

#include "frame/easy_logger.h"

namespace dispeller {

bool UnitProp::Accept(float value, const char* property) {
  if (std::isfinite(value)) return true;
  EasyLogger::LogError(std::string("单位属性写入无效数值，已忽略：") + property);
  return false;
}

void UnitProp::SetHP(float value) {
  if (!Accept(value, "HP")) return;
  hp = std::clamp(value, 0.0f, maxHP);
}

void UnitProp::SetMaxHP(float value) {
  if (!Accept(value, "MaxHP")) return;
  value = std::max(value, 0.0f);
  if (value > maxHP) {
    // A unit keeps its missing hit points when its maximum grows.
    hp = std::clamp(hp + (value - maxHP), 0.0f, value);
  } else if (hp > value) {
    hp = value;
  }
  // Stored last, because the growth above is measured against the old maximum: 30 of 100 raised to
  // 150 becomes 80 of 150.
  maxHP = value;
}

void UnitProp::SetMaxHPUp(float value) {
  if (!Accept(value, "MaxHPUp")) return;
  SetMaxHP((1 + value / 100) * baseMaxHP);
  maxHPUp = value;
}

void UnitProp::SetBaseMaxHP(float value) {
  if (!Accept(value, "BaseMaxHP")) return;
  baseMaxHP = value;
  SetMaxHP((1 + maxHPUp / 100) * value);
}

void UnitProp::SetMoveSpeedUp(float value) {
  if (!Accept(value, "MoveSpeedUp")) return;
  // Computed from the base, so a new percentage replaces the last one instead of adding to it.
  // With a base of 200, 50 gives 300 and -150 gives 0.
  MoveSpeed = std::max(0.0f, (1 + value / 100) * baseMoveSpeed);
  moveSpeedUp = value;
}

void UnitProp::SetBaseMoveSpeed(float value) {
  if (!Accept(value, "BaseMoveSpeed")) return;
  baseMoveSpeed = value;
  MoveSpeed = value;
}

void CharactorProp::SetHealAbilityUp(float value) {
  if (!Accept(value, "HealAbilityUp")) return;
  HealAbility = baseHealAbility + value;
  healAbilityUp = value;
}

void CharactorProp::SetBaseHealAbility(float value) {
  if (!Accept(value, "BaseHealAbility")) return;
  baseHealAbility = value;
  HealAbility = value;
}

}  // namespace dispeller
