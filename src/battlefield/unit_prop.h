#pragma once
#include <cstdint>
#include <string>

#include "frame/shared_text.h"

namespace dispeller {

/// The property record of a unit on the battlefield (hero or monster).
///
/// Naming scheme: plain fields are public and written directly (`Name`, `MoveSpeed`, `Size`, ...).
/// The six values with write rules keep their backing field private (`hp`, `maxHP`, `maxHPUp`,
/// `moveSpeedUp`, `baseMaxHP`, `baseMoveSpeed`) and are read with a getter named after the
/// property (`HP()`, `MaxHP()`, ...) and written with `Set` + that name (`SetHP(v)`,
/// `SetMaxHP(v)`, ...), which applies the rule documented on each setter.
///
/// Hit points are never below 0 and never above the maximum. A write of a value that is not a
/// finite number is refused with an error line and changes nothing.
///
/// Not polymorphic: every unit keeps its record as a member of the record's own type.
class UnitProp {
 public:
  /// Display or template name.
  SharedText Name;
  /// Monster family and tier: "normal_", "fly_", "flyBig_", "flyStrong_" or "boss_" + tier.
  SharedText GenerateName;
  /// Not read by any rule; the hero's regeneration comes from `PlayerProperty::HA()`.
  float HA = 0;
  /// Contact damage dealt by a monster, in hit points.
  int32_t Damage = 0;
  /// Current speed in map units per second (written by `SetMoveSpeedUp` / `SetBaseMoveSpeed`,
  /// or directly by slowing effects).
  float MoveSpeed = 0;
  /// Display size: the hero's edge length in map units, a monster's scale in percent.
  float Size = 0;
  /// Collision radius in map units.
  float MaterialRadius = 20;

  /// Current hit points.
  float HP() const { return hp; }
  /// Stores `value` clamped to [0, `MaxHP()`].
  void SetHP(float value);

  float MaxHP() const { return maxHP; }
  /// A rise of the maximum raises `HP()` by the same amount (capped at the new maximum), so the
  /// unit keeps its missing hit points. A lower or equal maximum is stored and `HP()` is lowered
  /// to it only when above it. The maximum itself never goes below 0.
  void SetMaxHP(float value);

  /// Percentage added to `BaseMaxHP()`.
  float MaxHPUp() const { return maxHPUp; }
  /// `SetMaxHP((1 + value / 100) × BaseMaxHP())`, then stores `value`.
  void SetMaxHPUp(float value);

  /// Maximum hit points before the percentage.
  float BaseMaxHP() const { return baseMaxHP; }
  /// Stores `value`, then `SetMaxHP((1 + MaxHPUp() / 100) × value)`. The hero's creation fills
  /// both `MaxHP()` and `HP()` this way (from 0 of 0).
  void SetBaseMaxHP(float value);

  /// Percentage added to `BaseMoveSpeed()`.
  float MoveSpeedUp() const { return moveSpeedUp; }
  /// `MoveSpeed = max(0, (1 + value / 100) × BaseMoveSpeed())`, then stores `value`.
  void SetMoveSpeedUp(float value);

  /// Speed before the percentage.
  float BaseMoveSpeed() const { return baseMoveSpeed; }
  /// Sets both `BaseMoveSpeed()` and `MoveSpeed` to `value`; the current `MoveSpeedUp()` is not
  /// applied until its next write.
  void SetBaseMoveSpeed(float value);

 protected:
  /// False (after an error line naming `property`) when `value` is not finite.
  static bool Accept(float value, const char* property);

 private:
  float hp = 0;
  float maxHP = 0;
  float maxHPUp = 0;
  float moveSpeedUp = 0;
  float baseMaxHP = 0;
  float baseMoveSpeed = 0;
};

/// The hero's properties: the unit record plus the hero's table values, filled at the hero's
/// creation. No rule of the run reads the extra fields.
class CharactorProp : public UnitProp {
 public:
  float AttackRangeBonus = 0;
  float CDDown = 0;
  float Experence = 0;
  float ExperenceBonus = 0;
  float HealAbility = 0;
  int32_t LuckyValue = 0;

  float HealAbilityUp() const { return healAbilityUp; }
  /// `HealAbility = BaseHealAbility() + value`, then stores `value`.
  void SetHealAbilityUp(float value);

  float BaseHealAbility() const { return baseHealAbility; }
  /// Sets both `BaseHealAbility()` and `HealAbility` to `value`.
  void SetBaseHealAbility(float value);

 private:
  float healAbilityUp = 0;
  float baseHealAbility = 0;
};

/// A monster's properties: the unit record plus its experience drop and attack interval.
class MonsterProp : public UnitProp {
 public:
  /// Experience carried by the experience point the monster leaves.
  int32_t ExpDrop = 0;
  /// Seconds, from the monster table's column "AttackSpeed" (the contact interval is fixed
  /// elsewhere, so nothing reads it).
  float AttackCD = 0;
};

}  // namespace dispeller
