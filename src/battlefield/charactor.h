#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/owned_sound.h"
#include "battlefield/unit.h"
#include "battlefield/unit_prop.h"
#include "frame/active_handle.h"
#include "frame/event_listener_handle.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace dispeller {

class Equipment;

/// Moving or standing (spelled so).
enum class State { Idel = 0, Moving = 1 };

/// The hero: the unit the player steers. Made once per run by `CharactorFactory::Product` (key
/// "dispeller") and alive until the run ends. It animates itself from sprite lists, moves where
/// the joystick points, collects the battlefield's experience points, drop items and chests in
/// lane `Pick`, regenerates every 10 s of game time, takes monsters' contact hits ("GetHurt")
/// through armour and shield, and runs the chain of fake death, free revival, advert-paid
/// revival and final death.
///
/// The newest hero is the current one (`Current()`) until its object is destroyed; the hooks the
/// boot installs reach the run's hero through it: the level-up (`GainBaseMaxHP`, `PlayLevelUp`),
/// the refresh before the lanes run (`RefreshFromRun`) and the walking sound on pause.
///
/// Positions are anchored positions in map units; times are game-clock seconds unless stated.
class Charactor : public Unit {
 public:
  /// Collection distance of a flying pickup to the pickup centre, map units.
  static constexpr float kCollectDistance = 30;
  /// Pickup radius at `Magnent` 0, map units.
  static constexpr float kPickupRadius = 100;
  /// Speed of attracted pickups, map units per second.
  static constexpr float kPickupFlySpeed = 500;
  /// Added to `Props().MaterialRadius` for the chest reach.
  static constexpr float kChestReachExtra = 30;
  /// Game seconds between regeneration ticks.
  static constexpr float kRegenerationPeriod = 10;
  /// Knock-back argument of a contact hit.
  static constexpr float kContactKnockBack = 20;
  /// Game seconds from a free revival's fake death to `Rebirth`.
  static constexpr float kRebirthDelay = 2;
  /// Game seconds of the red hit flash.
  static constexpr float kHitFlashTime = 0.1f;
  /// Engine seconds of the death fades (picture, shadow) and of the final deactivation.
  static constexpr float kPictureFadeTime = 0.4f;
  static constexpr float kShadowFadeTime = 0.3f;
  static constexpr float kDeadDeactivateDelay = 1.5f;
  /// Healing of a `Healthy` drop item; gold of a `Gold` drop item (before the `Gold` statistic).
  static constexpr int kDropItemHeal = 30;
  static constexpr int kDropItemGold = 500;
  /// `PlayerProperty::MagnentBuff` while a magnet pickup works, and how long it works.
  static constexpr float kMagnentBuffValue = 50;
  static constexpr float kMagnentBuffTime = 1;

  Charactor();
  ~Charactor() override;

  /// True when the picture faces left (set to true at set-up). Weapons read it.
  bool FaceLeft = false;
  State SelfState = State::Idel;
  /// The picture (child "icon"); its flat tint is the hit flash (keyword "white", colour
  /// "_color").
  engine::Ref<engine::Image> image;
  /// Child "shadow", placed at (0, 50).
  engine::Ref<engine::Image> shadow;
  /// Child "LevelUpPart", played at each level-up.
  engine::Ref<engine::ParticleSystem> LevelUpPart;
  /// First child of the child "HealthBar(Clone)".
  engine::Ref<engine::Image> healthBar;
  /// Full width of the health bar; replaced at set-up by the bar's own width.
  float healthBarMaxLength = 78;
  /// The bar's object (its rectangle is the bar's transform).
  engine::Ref<engine::GameObject> healthBarRT;
  /// From the table; no rule reads them.
  float KeepTime = 0;
  float CollectRange = 0;
  /// Free revivals left in this run (set at level load from `PlayerProperty::Rebirth`).
  int32_t RebirthChance = 0;
  /// Advert-paid revivals left in this run (set to 1 at level load).
  int32_t ADRebirthChance = 0;
  /// Kept; the run level is `PlayerProperty::Level`.
  int32_t Level = 1;
  /// From the table; no rule reads them.
  bool Copy = false;
  float Coin = 0;
  float CoinBuff = 0;
  bool Revieve = false;
  /// Unit vector of the last movement (spelled so); (−1, 0) before the first move.
  engine::Vector2 MoveDirction{-1, 0};
  /// The weapon slots (components on the hero's object), in the order they were added; the
  /// weapon roster addresses them by index. Removed slots stay in the list.
  std::vector<engine::Ref<Equipment>> Equipments;

  /// Experience points attracted and flying to the hero, and the scratch lists of one pass.
  std::vector<engine::Ref<engine::GameObject>> flyingExpPoints;
  std::vector<engine::Ref<engine::GameObject>> RemovingMapExpPoints;
  std::vector<engine::Ref<engine::GameObject>> RemovingExpPoints;
  /// Drop items flying to the hero, and the scratch lists of one pass.
  std::vector<engine::Ref<engine::GameObject>> flyingDropItems;
  std::vector<engine::Ref<engine::GameObject>> RemovingMapDropItems;
  std::vector<engine::Ref<engine::GameObject>> RemovingDropItems;
  /// Game time of the last regeneration tick.
  float lastAbilityTime = 0;
  /// Scheduler entries of the four per-pass routines.
  ActiveHandle expFunc, dropItemFunc, chestFunc, haFunc;
  /// The "GetHurt" listener.
  EventListenerHandle getHurtListener;
  /// Animation frames ("character/" + key + "/" + name).
  std::vector<std::shared_ptr<engine::Sprite>> walkSprites;
  std::vector<std::shared_ptr<engine::Sprite>> standSprites;
  /// Game seconds per walking and standing frame.
  float walkAnimationUpdateTime = 0.1f;
  float standAnimationUpdateTime = 0.2f;
  /// True while the walking animation runs.
  bool isMoving = false;
  /// Scheduler entries of the two animation routines.
  ActiveHandle moveFunc, standFunc;
  /// The looping footstep sound while it plays.
  OwnedSound walkSound;
  /// True when the footsteps were stopped by a pause of the game clock.
  bool isPauseSound = false;
  /// Scheduler entry of the pending end of the hit flash.
  ActiveHandle colorFunc;
  /// False while the hurt sound plays.
  bool isHurtSoundOver = true;

  CharactorProp& Props() override { return props_; }
  const CharactorProp& Props() const override { return props_; }

  /// Finds the parts, joins the three pickup routines (lane `Pick`) and the regeneration
  /// (lane `Charactor`), registers the "GetHurt" listener and installs the hero hooks.
  void Init() override;
  /// Reads tables "charactor" and "charactor_res" for `charactorKey`; full hit points, standing.
  /// `objKey` is unused (the hero has none).
  void InitInfo(const std::string& charactorKey, const std::string& objKey) override;

  /// One step along `dirction` (the joystick's direction, any length): starts walking when
  /// standing; unless `isDeadly` moves by its unit vector × `MoveSpeed` × the game delta and
  /// faces it (left: rotation 0, `FaceLeft`; otherwise mirrored 180° about y).
  void Move(engine::Vector2 dirction) override;
  /// Stands still: `Idel`, walking animation off, standing animation on.
  void StopMove();

  /// A monster's contact hit; anything but a live `Monster` is ignored. Armour (rounded up)
  /// lowers the damage, never below 1; the shield absorbs first; "ShieldBroken" goes out
  /// whenever the shield stands at 0 or below after the hit.
  void Attacked(engine::Component* item, float attackLength) override;
  /// Heals by `healthAdd` (clamped to the maximum) and shows the amount in green.
  void HPAdd(int healthAdd);

  /// The death chain: `nearlyDead` decides between a free revival (`LateRebirth`), the
  /// advert-paid offer (`FakeDead` + "GameOver" [false, true]) and `Dead`.
  void nearlyDead();
  /// Lies down: `isDeadly`, rebirth sign, fades, the four routines asleep.
  void FakeDead();
  /// `FakeDead`, then `Rebirth` 2 s of game time later.
  void LateRebirth();
  /// Back to life with full hit points; also called by the end screen's revive button.
  void Rebirth();
  /// Final death: "GameOver" [false]; the routines removed for good; the object deactivated
  /// 1.5 s of engine time later.
  void Dead() override;
  /// Not called on the hero by any flow of the run; kept for the unit interface.
  void LevelUp() override;
  /// Activates the hero's object.
  void Revive() override;

  /// Equips `item` on this hero at `level` and appends it to `Equipments`; returns its index.
  /// A slot that cannot be equipped (no slot, a malformed table row) is not appended: -1.
  int32_t AddEquipment(Equipment* item, int32_t level);

  /// Activates and plays `LevelUpPart`; plays "CharactorLevelUp".
  void PlayLevelUp();
  /// Bar width = `healthBarMaxLength` × `progress`, height unchanged.
  void SetHealthBar(float progress);

  /// Called when the game clock pauses / resumes: stops a playing footstep loop and restarts
  /// it on resume.
  void PauseWalkSound();
  void ResumeWalkSound();

  /// Walking animation with footsteps on / off; standing animation on / off.
  void PlayMove();
  void StopPlayMove();
  void PlayStand();
  void StopPlayStand();

  /// Removes the four per-pass routines; with `dispose` also destroys the object at once.
  void Dispose(bool dispose);
  /// `Dispose(true)`.
  void Dispose() override;

  /// The three pickup routines and the regeneration, one pass each (lane entries call these).
  void ExpPointPass();
  void DropItemPass();
  void ChestPass();
  void AbilityPass();

  void OnDestroy() override;

  /// The hero of the running level (the newest one made), or null.
  static Charactor* Current();
  /// `MaxHPUp` = the run's `ExtraMaxHP`, `MoveSpeedUp` = its `ExtraMoveSpeed`.
  void RefreshFromRun();
  /// Raises `BaseMaxHP` by `amount` (a level-up).
  void GainBaseMaxHP(float amount);

 private:
  /// Pickup centre: position + `ShootCenterOffset`.
  engine::Vector2 PickCenter() const;
  /// Where numbers above the hero appear.
  engine::Vector2 NumberPosition() const;
  /// The hit flash's flat tint on or off.
  void SetWhite(bool on);
  /// Death fades of picture and shadow.
  void StartFades();
  void StopFades();
  /// One animation pass: shows the next frame of `sprites` when `period` has passed.
  void AnimationPass(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, float period);
  void ShowFrame(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, size_t index);
  void CollectDropItem(engine::GameObject* item);
  void RemoveRoutines();

  CharactorProp props_;
  size_t frameIndex_ = 0;
  float lastFrameTime_ = 0;
  /// The final death's deactivation is under way.
  bool deactivating_ = false;
};

}  // namespace dispeller
