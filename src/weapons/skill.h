#pragma once
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace dispeller {

class SkillProp;
class Unit;

/// The base of a fired skill: every shot of a weapon is a scene object on the map layer carrying
/// a component derived from `Skill`. Targets (monsters, buildings) take hits only from a `Skill`
/// and read its `OutDamage` and its position (the object's anchored position, map units).
///
/// This class is incomplete on purpose: it holds the data fields and declares the virtual
/// operations, but implements only what delivering hits needs today (disposal and the
/// off-screen test). The weapon slots, the effective-value getters and the value formulas of
/// `InitSkill` arrive with the weapons, which complete this class.
class Skill : public engine::Component {
 public:
  ~Skill() override;

  /// The unit that fired it (always the hero).
  engine::Ref<Unit> Sponsor;
  /// The weapon slot's value record, shared with the slot.
  std::shared_ptr<SkillProp> Props;
  /// Hit points taken by each hit.
  int32_t OutDamage = 0;
  /// Visual size factor, where the weapon uses it.
  float RangeScale = 0;
  /// Life time in game seconds, where the weapon uses it.
  float Duration = 0;
  /// Hit reach in map units, added to the target's radius.
  float Range = 0;
  /// Motion speed in map units per second (degrees per second for orbiting weapons).
  float Speed = 0;
  /// Whether leaving the screen disposes the fired skill.
  bool isCheckingOutScreen = true;
  /// The key the skill was created with ("1007", "1003s").
  std::string skillKey;
  /// Screen pixels beyond the screen edge before the skill counts as off screen.
  float side = 100;
  /// Set once disposal has begun.
  bool disposed = false;
  /// Scheduler key of the off-screen check entry (lane `Attacked`); empty when none.
  std::string checkFunc;

  /// Fires the skill from `sponsor`; every weapon implements it.
  virtual void Send(Unit* sponsor) = 0;
  /// Does nothing here; a weapon that recolours its parts stores the colour.
  virtual void ChangePartColor(engine::Color color);
  /// Stores `key` and `props` and joins the off-screen check (lane `Attacked`, key in
  /// `checkFunc`): each pass removes the entry once the object is gone, else runs
  /// `CheckOutScreen` while `isCheckingOutScreen`. The speed and range values are computed by
  /// the weapons.
  virtual void InitSkill(const std::string& key, std::shared_ptr<SkillProp> props);
  /// Ends the skill now: sets `disposed`, then `Dispose(true)`.
  virtual void Dispose();
  /// Clean-up: removes the off-screen check; with `disposing` also destroys the object at once.
  /// Weapons extend it (hit lock, tick entries) and call this base.
  virtual void Dispose(bool disposing);
  /// Called once when the skill is found off screen; disposes of it.
  virtual void OnInvesible();

  /// When not `disposed`: projects the skill's position to screen pixels with the battlefield
  /// camera; beyond the screen by more than `side` on any edge it removes `checkFunc`, sets
  /// `disposed` and calls `OnInvesible()` once.
  void CheckOutScreen();
  /// The skill's anchored position on the map layer (map units); (0, 0) without an object.
  engine::Vector2 Position() const;

  void OnDestroy() override;
};

}  // namespace dispeller
