#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "battlefield/unit_prop.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace dispeller {

/// A unit that moves and fights on the battlefield: base of the hero (`Charactor`) and of the
/// monsters (`Monster`). A component on the unit's scene object; it lives as long as that object.
///
/// Properties: `Props()` is virtual with covariant returns. A subclass passes its record type to
/// the protected constructor and overrides `Props()` to return that type:
///
///   class Charactor : public Unit {
///    public:
///     Charactor() : Unit(std::make_unique<CharactorProp>()) {}
///     CharactorProp& Props() override { return PropsAs<CharactorProp>(); }
///     const CharactorProp& Props() const override { return PropsAs<CharactorProp>(); }
///   };
///
/// Through a `Unit&` callers see a `UnitProp&`; through a `Charactor&` a `CharactorProp&`.
/// A subclass made in great numbers (`Monster`) keeps its record as a member instead, passes
/// null and returns the member from both overrides, sparing an allocation per unit.
class Unit : public engine::Component {
 public:
  /// A unit with a plain `UnitProp` record.
  Unit();
  ~Unit() override;

  /// Row key of the unit's data: the hero's key in table "charactor", or the monster's template.
  std::string unitKey;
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

  virtual UnitProp& Props() { return *props_; }
  virtual const UnitProp& Props() const { return *props_; }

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

 protected:
  /// For subclasses with an extended record; `props` must not be null.
  explicit Unit(std::unique_ptr<UnitProp> props);
  /// For a subclass that keeps its record itself and overrides both `Props()`; nothing here
  /// reads a record then.
  explicit Unit(std::nullptr_t) {}

  /// The record as the type the subclass gave to the constructor.
  template <class P>
  P& PropsAs() {
    return static_cast<P&>(*props_);
  }
  template <class P>
  const P& PropsAs() const {
    return static_cast<const P&>(*props_);
  }

 private:
  std::unique_ptr<UnitProp> props_;
};

}  // namespace dispeller
