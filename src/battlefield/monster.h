#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "battlefield/attack_target.h"
#include "battlefield/ordered_ref_list.h"
#include "battlefield/unit.h"
#include "battlefield/unit_prop.h"
#include "frame/active_handle.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {
class GameObject;
class SpriteAnimator;
struct RectTransform;
}  // namespace engine

namespace dispeller {

class MonsterMove;

/// An enemy unit. A walking monster chases the hero and hurts it on contact at most once per
/// second; a flying one crosses the screen in a fixed direction and is removed far off screen.
/// Fired skills hit it through `IAttackTarget::Attacked`: hit points, a floating number, a
/// knock-back and a white flash; at 0 hit points it dies, leaves its loot and fades out.
///
/// Made by `MonsterFactory::Product` from the template "Prefabs/Monster/" + name, which has the
/// children "icon" (the picture), "shadow" and "death" (the death effect; its first child holds
/// a particle effect) and a `SpriteAnimator` with the states "monster_1" (walking) and
/// "monster_move" (flying).
///
/// Positions are anchored positions on the map layer (map units); times are game-clock seconds
/// except for the hit animation and the death effect, which run on engine time.
///
/// The interface base comes first so that the monster's own flags fill the room left at the end
/// of `Unit`; thousands of monsters live at once.
class Monster final : public IAttackTarget, public Unit {
 public:
  /// Chance of a chest from an ordinary monster (spelled so).
  static constexpr float ChestProbabilly = 0.02f;
  /// Edge of the display square at `Size` 100, map units.
  static constexpr float kDisplaySize = 130;
  /// Seconds of a hit's push, and the push of the killing hit in map units.
  static constexpr float kKnockBackTime = 0.1f;
  static constexpr float kDeathKnockBack = 50;
  /// Engine seconds of the white hit flash, and of the death effect before the object goes.
  static constexpr float kHitFlashTime = 0.1f;
  static constexpr float kDeathEffectTime = 1.5f;
  /// Engine seconds of the death fades of the picture and the shadow.
  static constexpr float kPictureFadeTime = 0.4f;
  static constexpr float kShadowFadeTime = 0.3f;
  /// Flat tint of a frozen monster (#00D4FF) and its animation speed while alive.
  static constexpr engine::Color kFrostColor{0, 212 / 255.0f, 1, 1};
  static constexpr float kFrozenAnimatorSpeed = 0.2f;
  /// Coins of a boss: 4, 5 or 6.
  static constexpr int kBossCoinsMin = 4;
  static constexpr int kBossCoinsMax = 6;
  /// Font size of the damage numbers.
  static constexpr int kDamageFontSize = 30;
  /// Off-screen margin in screen pixels for removing a flying monster.
  static constexpr float side = 500;

  Monster();
  ~Monster() override;

  /// The pending end of a frost effect (a one-shot); the frost weapon sets and replaces it.
  ActiveHandle& frostArrowFunc() { return Rare().frostArrowFunc; }
  /// True while the walking animation plays.
  bool moving = false;
  /// True for a flying monster.
  bool isFlying : 1 = false;
  /// True while a frost effect holds the monster (set and cleared by the frost weapon).
  bool isBeFrozen : 1 = false;

 private:
  // Beside the flags above, in the room left at the end of `Unit`, with the list place after
  // them: thousands of monsters live at once.
  bool deathEffectStarted_ : 1 = false;
  bool deathEndPending_ : 1 = false;
  uint32_t listPlace_ = OrderedListPlace::kNone;

 public:
  /// The picture's anchored position in the template (mirrored in x when facing right).
  engine::Vector2 ImagePos{0, 0};
  /// The running hit-animation routine; invalid when none runs.
  engine::RoutineHandle attackedAniCor;
  /// The picture (child "icon"); its flat tint is the white flash and the frost colour.
  engine::Ref<engine::Image> image;
  /// The chase-and-contact component, on this monster's object (so it lives exactly as long as
  /// the monster); null before `Init`.
  MonsterMove* monsterMove = nullptr;

  MonsterProp& Props() override { return props_; }
  const MonsterProp& Props() const override { return props_; }

  /// Finds the parts, attaches the `MonsterMove` (target: the battlefield's hero) and turns
  /// the picture's tint off.
  void Init() override;
  /// Reads row `monsterKey` of table "monster" into `Props()` (full hit points), then as below.
  void InitInfo(const std::string& monsterKey, const std::string& objKey) override;
  /// Takes a copy of `inputProps`; size 130 × 130 scaled by `Size()`/100; starts the chase.
  void InitInfo(const std::string& monsterKey, const std::string& objKey,
                const MonsterProp& inputProps);

  /// One step by the unit vector of `dirction` × speed × the game delta; faces the direction
  /// (left: rotation 0 at `ImagePos`; otherwise mirrored at (−ImagePos.x, ImagePos.y)) and
  /// starts the walking animation.
  void Move(engine::Vector2 dirction) override;
  /// `Move(dirction)` for a caller that already has `dirction.magnitude()` as `length`.
  /// Inline: defined in "battlefield/monster_step.h".
  inline void Move(engine::Vector2 dirction, float length);
  /// The same with the game delta given, for a runner that read it once; returns whether the
  /// step started the walking animation (code beyond the monster's own fields).
  inline bool MoveStep(engine::Vector2 dirction, float length, float deltaTime);
  /// Chase and contact check (again, after a hit's push).
  void StartMove();
  /// Both removed; `moving` = false.
  void StopMove();
  /// Flies along `dir` for the rest of its life (lane `GetHurt`: contact check, step,
  /// `CheckOutScreen`), plays "monster_move" from a random point of its first second and
  /// disables its collider. Called by the spawner.
  void Fly(engine::Vector2 dir);
  /// Removes the flying routine.
  void StopFly();
  /// Unless dying: beyond the screen by more than `side` pixels on any edge (projected with the
  /// "UICamera" camera) the monster is removed at once, without loot and without a kill.
  void CheckOutScreen();

  /// A hit from a fired skill (`Skill`); anything else, and hits on a dying monster, are
  /// ignored. Takes `OutDamage`, shows it, and either dies pushed 50 units away from the skill
  /// or flashes white and is pushed `attackLength` units (flyers only flash).
  void Attacked(engine::Component* item, float attackLength) override;
  /// Death: `Dispose(false)`, a kill counted, loot (a boss: chest and 4..6 coins; else a chest
  /// with `ChestProbabilly`, otherwise an experience point of `ExpDrop`), and the death effect
  /// (deferred until the frost ends for a frozen monster): the picture and the child "shadow"
  /// fade, the child "death" shows and plays the particle effect of its first child.
  void Dead() override;
  /// Empty on purpose: monsters neither level, revive nor stop an animation of their own.
  void LevelUp() override {}
  void Revive() override {}
  void StopPlayMove() {}

  /// Leaves the battlefield: no longer live, dying, chase and flight stopped, out of the
  /// battlefield's `monsters`; with `dispose` the object is destroyed at once.
  void Dispose(bool dispose);
  /// `Dispose(true)`.
  void Dispose() override;

  /// The frost look: flat tint #00D4FF, animation speed 0 when dying, else 0.2.
  void BeFrozenAni();
  /// Tint off, animation speed 1 when live; a dead monster now plays its death effect.
  void CancelFrozenAni();

  // IAttackTarget.
  engine::RectTransform* GetUiTransform() override;
  const std::string& GetObjKey() const override { return objKey; }
  float GetMaterialRadius() const override { return Props().MaterialRadius; }
  engine::Vector2 GetCenterPosition() const override;

  /// The second step of the death effect, `kDeathEffectTime` engine seconds after the first:
  /// the child "death" hides and the object is destroyed.
  void EndDeathEffect();
  /// True from the death effect's start until its end, unless the object went inactive first
  /// (as that stops the monster's routines, it stops the wait for the end too).
  bool DeathEndPending() const { return deathEndPending_; }

  /// Applies the display size again once the monster is on the map (placing resets the scale).
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The monster's place in the battlefield's `monsters` list.
  uint32_t& OrderedListPlaceOf() { return listPlace_; }

 private:
  /// `monsterMove` unless destroyed.
  MonsterMove* Mover() const;
  engine::Routine AttackedAni(engine::Vector2 target, bool keepMoving);
  /// The first step of the death effect.
  void ShowDeathEffect();
  /// The wait for the end on this monster's own routine, where the battlefield takes none.
  engine::Routine DeathEffectEnd();
  void StartDeathEffect();
  void SetWhite(bool on, engine::Color color);
  void SetAnimatorSpeed(float speed);
  void PlayAnimation(const std::string& state, float normalizedOffset = -1);
  /// The walking animation and `moving`, on the first step of a walk; kept out of `Move`, which
  /// runs for every walking monster on every pass.
  void StartWalking();
  void DropLoot();
  /// 130 × 130, scaled by `Size()`/100.
  void ApplySize();
  /// A boss carries a health bar above its head (made once, kept through reuse, at an
  /// unscaled size); other monsters hide one they may have from an earlier life.
  void ShowBossHealthBar();
  /// The bar's fill follows the hit points.
  void UpdateHealthBar();

  /// What only some monsters use (flyers, bosses, frozen ones), made on first need so that the
  /// many plain monsters do not carry it.
  struct RareParts {
    ActiveHandle frostArrowFunc;
    /// The flying routine's scheduler entry (lane `GetHurt`); empty when not flying.
    ActiveHandle FlyFunc;
    /// Game time of the flying routine's last contact hit.
    float flyLastAttackTime = 0;
    /// The boss bar's full width, kept through reuse.
    float healthFillWidth = 0;
    /// The boss bar's fill; empty for other monsters.
    engine::Ref<engine::GameObject> healthFill;
  };
  RareParts& Rare();

  MonsterProp props_;
  engine::Ref<engine::SpriteAnimator> animator_;
  std::unique_ptr<RareParts> rare_;
};

}  // namespace dispeller
