#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frame/singleton.h"
#include "profile/enchance_type.h"

namespace dispeller {

/// The hero's run-wide progression and statistics: level, cumulative experience, shield, pickup
/// magnet, and sixteen derived statistics. Created on first use, lives for the whole process;
/// `OnGameEnd` resets the per-run values. Main thread only.
///
/// Each statistic X is Enchance.X × `Level` + Bonus.X (see the getters for the exceptions),
/// where Enchance.X is the permanent enhancement's value and Bonus.X the passive items' value.
/// Both come from installed sources (`SetEnchanceSource`, `SetBonusSource`) read at every call:
/// nothing is cached, so a getter always reflects the current level, enhancements and items.
/// A source not installed reads 0.
///
/// Units: percent for the `Extra*` getters, `CDR` and `Magnent`; points for `Armor` and `Luck`;
/// hit points per regeneration tick for `HA`; projectiles for `Copy`; revivals for `Rebirth`.
class PlayerProperty : public Singleton<PlayerProperty> {
 public:
  /// Value of an enhancement's statistic at enhancement level as bought (not scaled by the run
  /// level here: the getters scale it).
  using EnchanceSource = std::function<float(EnchanceType)>;
  /// Sum of the passive items' values of a statistic, by its name ("Damage", "CDR", ...).
  using BonusSource = std::function<float(const std::string& statName)>;

  /// Installed at boot (the permanent enhancements); an empty function uninstalls.
  static void SetEnchanceSource(EnchanceSource source);
  /// Installed at boot (the passive items); an empty function uninstalls.
  static void SetBonusSource(BonusSource source);
  /// Whether both sources are installed.
  static bool SourcesInstalled();

  /// Regeneration per tick at level 1.
  float BaseHA = 1;
  /// Regeneration added per level above 1.
  float HA_growth = 0.1f;
  /// The hero's level in this run.
  int32_t Level = 1;
  /// Experience collected in this run, cumulative (a level-up does not reduce it).
  int32_t Experence = 0;
  /// Damage the shield still absorbs.
  float Shield = 0;
  /// Multiplier of the experience-pickup radius (a magnet pickup sets 50 for one second).
  float MagnentBuff = 1;

  /// The sixteen statistics.
  float ExtraDamage() const { return Damage_enchance() + Damage_bonus(); }
  float ExtraAttackSpeed() const { return AttackSpeed_enchance() + AttackSpeed_bonus(); }
  float CDR() const { return CDR_enchance() + CDR_bonus(); }
  float ExtraRange() const { return Range_enchance() + Range_bonus(); }
  float ExtraShootSpeed() const { return ShootSpeed_enchance() + ShootSpeed_bonus(); }
  float ExtraDuration() const { return Duration_enchance() + Duration_bonus(); }
  float Armor() const { return Armor_enchance() + Armor_bonus(); }
  float ExtraMaxHP() const { return MaxHP_enchance() + MaxHP_bonus(); }
  /// `BaseHA` + `HA_growth` × (`Level` − 1) + Enchance.HA × `Level` + Bonus.HA.
  float HA() const;
  float ExtraMoveSpeed() const { return MoveSpeed_enchance() + MoveSpeed_bonus(); }
  float Magnent() const { return Magnent_enchance() + Magnent_bonus(); }
  /// Enchance.Copy + Bonus.Copy, both whole numbers, not scaled by level.
  int32_t Copy() const { return Copy_enchance() + Copy_bonus(); }
  float Luck() const { return Luck_enchance() + Luck_bonus(); }
  float ExtraExp() const { return Exp_enchance() + Exp_bonus(); }
  float ExtraGold() const { return Gold_enchance() + Gold_bonus(); }
  /// Free revivals per run: Enchance.Rebirth, not scaled by level (no passive item adds any).
  int32_t Rebirth() const { return Rebirth_enchance(); }

  /// Enhancement parts: Enchance.X × `Level`.
  float Damage_enchance() const { return Scaled(EnchanceType::Damage); }
  float AttackSpeed_enchance() const { return Scaled(EnchanceType::AttackSpeed); }
  float CDR_enchance() const { return Scaled(EnchanceType::CDR); }
  float Range_enchance() const { return Scaled(EnchanceType::Range); }
  float ShootSpeed_enchance() const { return Scaled(EnchanceType::ShootSpeed); }
  float Duration_enchance() const { return Scaled(EnchanceType::Duration); }
  float Armor_enchance() const { return Scaled(EnchanceType::Armor); }
  float MaxHP_enchance() const { return Scaled(EnchanceType::MaxHP); }
  float HA_enchance() const { return Scaled(EnchanceType::HA); }
  float MoveSpeed_enchance() const { return Scaled(EnchanceType::MoveSpeed); }
  float Magnent_enchance() const { return Scaled(EnchanceType::Magnent); }
  float Luck_enchance() const { return Scaled(EnchanceType::Luck); }
  float Exp_enchance() const { return Scaled(EnchanceType::Exp); }
  float Gold_enchance() const { return Scaled(EnchanceType::Gold); }
  /// Unscaled whole-number parts (rounded to the nearest integer).
  int32_t Copy_enchance() const;
  int32_t Rebirth_enchance() const;

  /// Passive-item parts: Bonus.X.
  float Damage_bonus() const { return Bonus("Damage"); }
  /// No passive item raises attack speed, so this reads 0 unless a source says otherwise.
  float AttackSpeed_bonus() const { return Bonus("AttackSpeed"); }
  float CDR_bonus() const { return Bonus("CDR"); }
  float Range_bonus() const { return Bonus("Range"); }
  float ShootSpeed_bonus() const { return Bonus("ShootSpeed"); }
  float Duration_bonus() const { return Bonus("Duration"); }
  float Armor_bonus() const { return Bonus("Armor"); }
  float MaxHP_bonus() const { return Bonus("MaxHP"); }
  float HA_bonus() const { return Bonus("HA"); }
  float MoveSpeed_bonus() const { return Bonus("MoveSpeed"); }
  float Magnent_bonus() const { return Bonus("Magnent"); }
  /// Whole number (rounded to the nearest integer).
  int32_t Copy_bonus() const;
  float Luck_bonus() const { return Bonus("Luck"); }
  float Exp_bonus() const { return Bonus("Exp"); }
  float Gold_bonus() const { return Bonus("Gold"); }

  /// Experience thresholds, with LUE(n) = `CalculateCenter::GetLevelUpExp(n)` (cumulative
  /// experience needed to leave level n; levels past the curve keep its last threshold).
  /// LUE(`Level`).
  int32_t LevelUpExp() const;
  /// LUE(`Level`) − `Experence`: experience still missing; 0 or less means a level-up is due.
  int32_t LevelUpExpLeft() const;
  /// `Experence` − LUE(`Level` − 1): experience gathered within the current level.
  int32_t CurLevelExp() const;
  /// LUE(`Level`) − LUE(`Level` − 1): the current level's span. 0 past the end of the curve;
  /// a progress bar must treat that as full rather than divide by it.
  int32_t CurLevelExpAll() const;

  /// The run's gold so far (`Statistics::Gold`).
  int32_t GamingGold() const;

  /// End of a run: `Shield` = 0, `Level` = 1, `Experence` = 0. `MagnentBuff` is kept.
  void OnGameEnd();

 private:
  float Scaled(EnchanceType type) const;
  float Enchance(EnchanceType type) const;
  float Bonus(const std::string& statName) const;
};

}  // namespace dispeller
