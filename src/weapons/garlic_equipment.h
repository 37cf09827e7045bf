#pragma once
#include <cstdint>

#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the garlic aura ("skill/1005"). It has no cooldown cycle: it keeps one aura around
/// the hero and rebuilds it whenever its size can have changed (a level change, a change of the
/// range enhancement, the hero's fall). A rebuild disposes of the current aura (`skill`) and
/// schedules the new one as a one-shot entry on lane `Equipment` (held by `ShootingSkillKey`), so
/// it appears in the next pass of that lane; a rebuild that comes due while the hero is dead
/// creates nothing, and the next trigger tries again.
class GarlicEquipment : public Equipment {
 public:
  GarlicEquipment() { SkillKey = "1005"; }

  /// Loads the values and level; joins no cooldown entry. False when the row is unusable.
  bool Equip(Charactor* character, int32_t level) override;
  /// Forgets the hero, disposes of the aura and of a pending rebuild; the slot is done.
  void Remove() override;
  /// The base level-up, then a rebuild at once.
  int32_t LevelUp() override;
  /// The base level-down, then the aura is replaced at once (without waiting for the lane).
  int32_t LevelDown() override;
  /// Rebuild at once (next pass of lane `Equipment`).
  void UpdateRange() override;
  /// Rebuild `delay` game seconds later (the hero's fall passes 2).
  void LateUpdateRange(float delay) override;
  /// Replaces the aura: the current one is disposed first, so the slot never keeps two (a
  /// level-down's immediate aura and a pending rebuild would otherwise both live).
  bool ShootSkill() override;

 private:
  /// Disposes of the aura, drops a pending rebuild and schedules a new aura after `delay`.
  void RebuildAura(float delay);
  void DisposeAura();
};

}  // namespace dispeller
