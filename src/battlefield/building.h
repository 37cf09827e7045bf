#pragma once
#include <string>

#include "battlefield/attack_target.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace dispeller {

class MonsterMove;

/// A destructible building on the battlefield grid (not a `Unit`). One hit from a fired skill
/// breaks it: it hides, plays "BuildingCrash" and its death particles, leaves a chest (one time
/// in five) or a random drop item, and its object goes 1.5 s of engine time later.
///
/// Template "Prefabs/Item/Building" with the children "icon1", "icon2" (one of the two shown),
/// "shadow" and "death" (inactive; its first child carries the particle effect).
class Building : public engine::Component, public IAttackTarget {
 public:
  /// Collision radius of every building, in map units.
  static constexpr float kMaterialRadius = 50;
  /// Engine seconds between the death and the destruction of the object.
  static constexpr float kDeathEffectTime = 1.5f;

  /// Kind of building; "normal" is the only one.
  std::string buildingKey = "normal";
  /// Battlefield identity: the decimal text of the battlefield's object counter at creation.
  std::string objKey;
  /// The shown picture ("icon1" or "icon2") and the shadow ("shadow").
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> shadow;
  /// A monster-movement component attached at creation and never started.
  engine::Ref<MonsterMove> monsterMove;
  /// True once the building broke; later hits are ignored.
  bool isDeadly = false;
  /// Anchored position of the shown picture within the template.
  engine::Vector2 ImagePos{0, 0};

  /// Shows "icon1" or "icon2" with equal chance, binds `image`, `ImagePos` and `shadow`, and
  /// attaches the movement component.
  void Init();
  void InitInfo(const std::string& buildingKey, const std::string& objKey);

  /// A hit breaks the building at once, whatever the damage. Ignored when it already broke, or
  /// when `item` is not a fired skill (`Skill`).
  void Attacked(engine::Component* item, float attackLength) override;
  /// Breaks the building: `Dispose(false)`, hides it, plays "BuildingCrash", drops a chest or a
  /// drop item at its position and runs the death effect, which destroys the object 1.5 s later.
  void Dead();
  /// Marks it broken, takes it off the battlefield's `buildings` and records its grid point as
  /// destroyed; with `dispose` true also destroys the object at once.
  void Dispose(bool dispose);
  /// Same as `Dispose(true)`.
  void Dispose() { Dispose(true); }

  engine::RectTransform* GetUiTransform() override;
  const std::string& GetObjKey() const override { return objKey; }
  float GetMaterialRadius() const override { return kMaterialRadius; }
  /// Its anchored position in map units.
  engine::Vector2 GetCenterPosition() const override;

 private:
  engine::Routine DeathEffect();
};

}  // namespace dispeller
