#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/active_handle.h"
#include "frame/active_type.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Monster;

class IAttackTarget;
class SkillProp;
class Unit;

/// The base of a fired skill: every shot of a weapon is a scene object on the map layer carrying
/// a component derived from `Skill`. The slot makes it from its template (`InitSkill`), then
/// calls `Send(hero)` once; from then on the skill lives on its own: it computes its effective
/// values, moves, scans for targets in its tick (scheduler lane `Skill`), delivers hits through
/// the targets' `Attacked` and disposes of itself. Targets read `OutDamage` and the position.
///
/// Units: positions are anchored positions on the map layer (map units); times are game-clock
/// seconds; `side` is in screen pixels.
///
/// The helpers below are the pieces the weapons combine: common placement (`PlaceAtSponsor`),
/// the target scan (`ScanTargets`), the contact test (`IsTouched`), the hit lock
/// (`IsLocked`, `LockTarget`), hit delivery (`Hit`) and scheduler entries bound to
/// the skill's life (`JoinTick`, `JoinOnce`, `DisposeLater`).
class Skill : public engine::Component {
 public:
  /// The hit lock: target `objKey` → locked. Owned by one fired skill, never shared.
  using HitLock = std::map<std::string, bool>;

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
  /// The off-screen check entry (lane `Attacked`); empty when none.
  ActiveHandle checkFunc;

  /// Fires the skill from `sponsor`; every weapon implements it.
  virtual void Send(Unit* sponsor) = 0;
  /// Does nothing here; a weapon that recolours its parts stores the colour.
  virtual void ChangePartColor(engine::Color color);
  /// Stores `key` and `props`; `Speed` = (1 + ExtraShootSpeed/100) × ShootSpeed base (growth
  /// unused); `Range` = Range base. Joins the off-screen check (lane `Attacked`, key in
  /// `checkFunc`): each pass removes the entry once the object is gone, else runs
  /// `CheckOutScreen` while `isCheckingOutScreen`. A null `props` reads as all zero.
  virtual void InitSkill(const std::string& key, std::shared_ptr<SkillProp> props);
  /// Ends the skill now: sets `disposed`, then `Dispose(true)`.
  virtual void Dispose();
  /// Clean-up: removes the off-screen check; with `disposing` also destroys the object at once.
  /// Weapons extend it (clear their hit lock, remove their tick entries) and call this base.
  virtual void Dispose(bool disposing);
  /// Called once when the skill is found off screen; disposes of it.
  virtual void OnInvesible();

  /// Effective values, from the slot's values and the hero's statistics at the moment of the
  /// call. Hit points: (1 + ExtraDamage/100) × (base + growth), halves to even.
  int32_t GetSingleDamage() const;
  /// Map units: (1 + (ExtraRange + growth)/100) × base.
  float GetRange() const;
  /// Factor: 1 + (ExtraRange + growth)/100.
  float GetRangeScale() const;
  /// Seconds: (1 + ExtraDuration/100) × (base + growth) / 1000.
  float GetSkillDuration() const;
  /// Projectiles: base + growth + the hero's Copy.
  int32_t GetBulletCount() const;

  /// When not `disposed`: projects the skill's position to screen pixels with the battlefield
  /// camera; beyond the screen by more than `side` on any edge it removes `checkFunc`, sets
  /// `disposed` and calls `OnInvesible()` once.
  void CheckOutScreen();
  /// Whether `object` (the skill or one of its projectiles) lies more than `side` pixels beyond
  /// the screen. False when it cannot be projected (gone, or no camera).
  bool IsOffScreen(const engine::GameObject* object) const;
  /// The skill's anchored position on the map layer (map units); (0, 0) without an object.
  engine::Vector2 Position() const;
  /// Map position of a projectile that is a child of this skill: its anchored position plus the
  /// skill's position.
  engine::Vector2 ProjectilePosition(const engine::GameObject* projectile) const;

  /// Common placement: `Sponsor` = `sponsor`; the object goes onto the map's ground layer at the
  /// sponsor's position plus its `ShootCenterOffset`, with scale 1 and rotation 0. Without a
  /// sponsor or map the object keeps its place (an error line says why).
  void PlaceAtSponsor(Unit* sponsor);

  /// The target scan: clears `targets`, then appends every live monster of the battlefield in
  /// list order, then every standing building. The pointers are valid for the current tick only.
  static void ScanTargets(std::vector<IAttackTarget*>& targets);
  /// The same scan for a weapon that tests only points inside [min, max] with contact reaches
  /// up to `reach`: monsters whose centre lies too far from that rectangle for any such test to
  /// touch them are left out (found through the battlefield's grid), the rest keep list order,
  /// so every contact test that passes on the full scan passes here, in the same order.
  static void ScanTargetsNear(std::vector<IAttackTarget*>& targets, engine::Vector2 min,
                              engine::Vector2 max, float reach);
  /// The rectangle spanned by the points a tick tests for contact; points that are not numbers
  /// touch nothing and are left out.
  struct ContactArea {
    engine::Vector2 low{0, 0};
    engine::Vector2 high{0, 0};
    bool empty = true;
    void Add(engine::Vector2 at);
  };
  /// `ScanTargetsNear` over `area`; no target at all when it holds no point.
  static void ScanTargetsNear(std::vector<IAttackTarget*>& targets, const ContactArea& area,
                              float reach);
  /// The monster part of that scan, into `monsters`: the live monsters (list order) that a
  /// contact test with reach up to `reach` from a point in [min, max] may touch; every live
  /// monster when the battlefield's spatial queries are off.
  static void MonstersNear(std::vector<Monster*>& monsters, engine::Vector2 min,
                           engine::Vector2 max, float reach);
  /// Contact test: the distance from the target's centre to `point` is at most the target's
  /// radius + `reach`. A target whose object is gone is never touched.
  static bool IsTouched(IAttackTarget& target, engine::Vector2 point, float reach);

  /// The scene object of a target (the object its transform belongs to); null once gone.
  static engine::GameObject* TargetObject(IAttackTarget& target);

  /// Hit lock: a target never locked counts as unlocked, so targets are only stored when locked.
  static bool IsLocked(const HitLock& lock, const std::string& objKey);
  /// One of the battlefield's live monsters drawn uniformly, or null when there is none.
  static Monster* RandomLiveMonster();
  /// Locks `objKey` in `lock` (a member of this skill). With `lockTime` > 0 a one-shot entry on
  /// lane `LateDo` unlocks it after `lockTime` s, provided this skill still exists; with 0 it
  /// stays locked for the skill's life.
  void LockTarget(HitLock& lock, const std::string& objKey, float lockTime);
  /// Delivers a hit: `target.Attacked(this, attackLength)` (knock-back in map units).
  void Hit(IAttackTarget& target, float attackLength);

  /// Joins a per-frame entry (lane `lane`) that runs `tick` while this skill exists and removes
  /// itself once the skill is gone. The returned handle owns it (keep it in a member).
  ActiveHandle JoinTick(std::function<void()> tick, ActiveType lane = ActiveType::Skill);
  /// Joins a one-shot entry that runs `action` after `delay` s if this skill still exists. The
  /// returned handle owns it; `Release()` it for an entry that may simply run out on its own.
  [[nodiscard]] ActiveHandle JoinOnce(std::function<void()> action, ActiveType lane, float delay);
  static void RemoveEntry(ActiveHandle& entry) { entry.Remove(); }
  /// Deferred disposal: `Dispose(false)` now (ticks stop, object stays), `Dispose()` after
  /// `delay` s (lane `LateDo`).
  void DisposeLater(float delay);

  void OnDestroy() override;
};

}  // namespace dispeller
