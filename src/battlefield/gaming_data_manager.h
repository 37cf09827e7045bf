#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/calculate_center.h"
#include "frame/event_listener_handle.h"
#include "frame/lazy_singleton.h"
#include "frame/param_action.h"

namespace dispeller {

class PlayerProperty;

/// The run's experience and gold, and the single access point through which weapons, formulas
/// and the hero read the run statistics of `PlayerProperty`.
///
/// One instance per run: `Instance()` creates it on first use (registering its "LevelUp"
/// listener and installing itself as `CalculateCenter`'s statistics source); `OnGameEnd()`
/// cancels the listener and drops it, so each run registers exactly one listener.
///
/// Level-up, on "LevelUp" [level before (int32_t), surplus experience (int32_t)]: `Level` + 1;
/// the hero's `BaseMaxHP` + 5 and its level-up effect (through the hero hooks); the log line
/// "↑ 升级：Lv.{n} ！"; then, 1 s of game time later (scheduler lane `LateDo`), the game clock
/// pauses and "SelectSkillView" opens (order 40, `ChainDown`, no arguments). Choices that fall
/// due while one is on screen wait their turn: each taken choice opens the next one, and the
/// last lets go of the clock. If the view cannot be opened, an error is logged and the clock is
/// let go at once, so the run never stays frozen.
///
/// Main thread only.
class GamingDataManager : public LazySingleton<GamingDataManager> {
 public:
  /// Maximum hit points the hero gains per level.
  static constexpr float kMaxHPPerLevel = 5;
  /// Game seconds between the level-up and the opening of the choice.
  static constexpr float kChoiceDelay = 1;
  /// Sorting order of the level-up choice view.
  static constexpr int kChoiceOrder = 40;

  /// How a level-up reaches the hero (installed at boot): `addBaseMaxHP(amount)` raises the
  /// hero's `BaseMaxHP` by `amount`; `playLevelUp()` plays its level-up effect. A hook left
  /// empty is skipped.
  static void SetHeroHooks(std::function<void(float amount)> addBaseMaxHP,
                           std::function<void()> playLevelUp);
  /// Readers of the battlefield's live monsters and lying experience points (installed at
  /// boot); `MonsterCont` / `ExpPointCont` read 0 while unset.
  static void SetBattlefieldCounts(std::function<int()> monsters, std::function<int()> expPoints);
  /// Whether both hero hooks and both battlefield readers are installed.
  static bool HooksInstalled();
  /// The statistics the weapon formulas read, from the run's manager (made on first use).
  static HeroStatistics WeaponStatistics();

  /// The run-statistics record, taken at creation.
  PlayerProperty& panelProps;
  /// This instance's "LevelUp" listener; empty before registration and after OnGameEnd.
  EventListenerHandle levelUplistener;

  /// Adds collected experience (unscaled). When the experience left to the next level is then
  /// 0 or less, sends "LevelUp" once: one call raises at most one level.
  void AddExperence(int32_t exp);
  /// Adds exactly the experience still missing to the next level (none when nothing is
  /// missing), so exactly one level is raised.
  void CharactorLevelUp();
  /// Adds ⌈(1 + `ExtraGold`/100) × `gold`⌉ to the run's gold and returns it.
  int32_t AddGold(int32_t gold);
  /// The raised amount of `AddGold`, without adding it.
  int32_t TrueGold(int32_t gold) const;
  /// Adds `trueGold` unchanged and returns it.
  int32_t AddGoldTrue(int32_t trueGold);

  /// Forwarding getters of the run statistics (see `PlayerProperty`).
  /// The `Armor` statistic rounded up to whole points.
  int32_t Armor() const;
  float ExtraMaxHP() const;
  float ExtraMoveSpeed() const;
  float HA() const;
  float Magnent() const;
  float MagnentBuff() const;
  float ExtraDamage() const;
  float CDR() const;
  float ExtraRange() const;
  float ExtraDuration() const;
  float ExtraShootSpeed() const;
  int32_t Copy() const;

  /// Live monsters and experience points lying on the map (0 while the counters are not
  /// installed).
  int32_t MonsterCont() const;
  int32_t ExpPointCont() const;

  /// The choice on screen was taken: opens the next waiting choice, or lets go of the clock.
  void OnChoiceTaken();
  /// Choices due but not yet shown, because another one is on screen.
  int32_t WaitingChoices() const { return waitingChoices_; }

  /// End of a run: cancels the "LevelUp" listener and drops the instance.
  void OnGameEnd();

  void Init();

 private:
  friend class LazySingleton<GamingDataManager>;
  GamingDataManager();
  void OnLevelUp(const ParamArgs& args);
  static void OpenLevelUpChoice();
  /// Opens the choice view; false (with the clock let go) when it cannot be opened.
  bool ShowChoice();

  bool choiceShowing_ = false;
  int32_t waitingChoices_ = 0;
};

}  // namespace dispeller
