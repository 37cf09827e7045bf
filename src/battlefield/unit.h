#pragma once
#include <string>

#include "battlefield/unit_prop.h"
#include "frame/shared_text.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace dispeller {

/// A unit that moves and fights on the battlefield: base of the hero (`Charactor`) and of the
/// monsters (`Monster`). A component on the unit's scene object; it lives as long as that object.
///
/// Properties: `Props()` is virtual with covariant returns. Each subclass keeps its record as a
/// member of its own type and returns it from both overrides, so a unit and its record are one
/// allocation:
///
///   class Charactor : public Unit {
///    public:
///     CharactorProp& Props() override { return props_; }
///     const CharactorProp& Props() const override { return props_; }
///    private:
///     CharactorProp props_;
///   };
///
/// Through a `Unit&` callers see a `UnitProp&`; through a `Charactor&` a `CharactorProp&`.
class Unit : public engine::Component {
 public:
  Unit() = default;
  ~Unit() override;

  /// Row key of the unit's data: the hero's key in table "charactor", or the monster's template.
  SharedText unitKey;
  /// Identity on the battlefield (decimal text of the battlefield's object counter; empty for
  /// the hero).
  std::string objKey;
  /// Offset from the unit's position to its aiming and pickup centre, in map units.
  engine::Vector2 ShootCenterOffset{0, 0};
  /// TRUE WHILE THE UNIT IS LIVE: true from construction until it is disposed, false afterwards.
  /// Every test for a live unit checks for true.
  bool isDisposed = true;
  /// True once the unit has died or is dying (the hero also while it lies fake-dead).
  bool isDeadly = false;

  virtual UnitProp& Props() = 0;
  virtual const UnitProp& Props() const = 0;

  /// Shortcut for `Props().Size`.
  float Size() const { return Props().Size; }
  void SetSize(float value) { Props().Size = value; }

  /// Operations every unit provides, in slot order.
  virtual void Init() = 0;
  virtual void InitInfo(const std::string& unitKey, const std::string& objKey) = 0;
  virtual void Dead() = 0;
  virtual void LevelUp() = 0;
  /// Adds to the anchored position the unit vector of `dirction` × `Props().MoveSpeed` × the
  /// game clock's frame delta (0 while the clock is paused). A zero direction does not move.
  virtual void Move(engine::Vector2 dirction);
  virtual void Revive() = 0;
  /// A hit on this unit; see `IAttackTarget::Attacked` for `item` and `attackLength`.
  virtual void Attacked(engine::Component* item, float attackLength) = 0;
  virtual void Dispose() = 0;

};

}  // namespace dispeller
