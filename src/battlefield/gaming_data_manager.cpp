/*
 * Keeps the run's experience and gold, and turns a crossed experience threshold into a level-up
 * followed by a choice screen. `AddExperence` sends "LevelUp"; its listener raises the level,
 * calls the hero hooks and schedules `OpenLevelUpChoice`. From there `ShowChoice` and
 * `OnChoiceTaken` pass the held clock from one choice to the next. The hooks and counters are
 * function-level statics, so they outlive the per-run instance.
 */
#include "battlefield/gaming_data_manager.h"

#include <algorithm>
#include <cmath>

#include "battlefield/player_property.h"
#include "data/calculate_center.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "profile/statistics.h"
#include "view/ui_manager.h"
#include "view/view_ani_type.h"

namespace dispeller {
namespace {
struct HeroHooks {
  std::function<void(float)> addBaseMaxHP;
  std::function<void()> playLevelUp;
};
HeroHooks& Hooks() {
  static HeroHooks hooks;
  return hooks;
}

struct BattlefieldCounts {
  std::function<int()> monsters;
  std::function<int()> expPoints;
};
BattlefieldCounts& Counts() {
  static BattlefieldCounts counts;
  return counts;
}

constexpr const char* kChoiceView = "SelectSkillView";

// NaN is caught first because clamping would not bound it and converting it to an integer is
// undefined. Both limits are exact as doubles.
int32_t Clamp32(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Rounds up a product of decimal statistics. The statistics are sums of decimal table values
// held as floats, so an exact whole number may arrive a few float steps above itself
// (0.1 × 3 reads 0.3000000119); such a value counts as that whole number instead of the next.
int32_t CeilStatistic(double value) {
  // The tolerance grows with the value, as float error does: at 3.0000001 it is about 0.000103, so
  // the result is 3, while 3.01 still gives 4.
  double tolerance = 1e-4 + 1e-6 * std::fabs(value);
  return Clamp32(std::ceil(value - tolerance));
}

// The sum is formed in double, so it cannot overflow before clamping: 2147483647 + 10 stays
// 2147483647.
void AddSaturating(int32_t& field, int32_t amount) {
  field = Clamp32(static_cast<double>(field) + amount);
}
}  // namespace

void GamingDataManager::SetHeroHooks(std::function<void(float)> addBaseMaxHP,
                                     std::function<void()> playLevelUp) {
  Hooks() = {std::move(addBaseMaxHP), std::move(playLevelUp)};
}

void GamingDataManager::SetBattlefieldCounts(std::function<int()> monsters,
                                             std::function<int()> expPoints) {
  Counts() = {std::move(monsters), std::move(expPoints)};
}

bool GamingDataManager::HooksInstalled() {
  return Hooks().addBaseMaxHP && Hooks().playLevelUp && Counts().monsters && Counts().expPoints;
}

GamingDataManager::GamingDataManager() : panelProps(PlayerProperty::Instance()) {}

void GamingDataManager::Init() {
  levelUplistener.Listen("LevelUp", [this](const ParamArgs& args) { OnLevelUp(args); });
}

HeroStatistics GamingDataManager::WeaponStatistics() {
  const GamingDataManager& manager = Instance();
  // The values are positional: their order must match the fields of `HeroStatistics`.
  return HeroStatistics{manager.ExtraDamage(), manager.CDR(), manager.ExtraRange(),
                        manager.ExtraDuration(), manager.Copy()};
}

void GamingDataManager::AddExperence(int32_t exp) {
  AddSaturating(panelProps.Experence, exp);
  int32_t left = panelProps.LevelUpExpLeft();
  if (left > 0) return;
  // With 3 points missing and 10 added, `left` is -7, so the event carries the level before the
  // raise and a surplus of 7.
  GamingEventManager::Instance().SendEvent("LevelUp",
                                           {panelProps.Level, Clamp32(-static_cast<double>(left))});
}

void GamingDataManager::CharactorLevelUp() {
  // Past the end of the curve the experience left is negative; adding it would take
  // experience away, which is cumulative. Nothing missing still raises one level.
  AddExperence(std::max(0, panelProps.LevelUpExpLeft()));
}

int32_t GamingDataManager::TrueGold(int32_t gold) const {
  // The percentage is applied before rounding up: at `ExtraGold` 10, 500 gold becomes 550, and 5
  // gold becomes 5.5 and then 6.
  return CeilStatistic(static_cast<double>(gold) * (100.0 + panelProps.ExtraGold()) / 100.0);
}

int32_t GamingDataManager::AddGold(int32_t gold) {
  int32_t raised = TrueGold(gold);
  AddSaturating(Statistics::Instance().Gold, raised);
  return raised;
}

int32_t GamingDataManager::AddGoldTrue(int32_t trueGold) {
  AddSaturating(Statistics::Instance().Gold, trueGold);
  return trueGold;
}

int32_t GamingDataManager::Armor() const { return CeilStatistic(panelProps.Armor()); }
float GamingDataManager::ExtraMaxHP() const { return panelProps.ExtraMaxHP(); }
float GamingDataManager::ExtraMoveSpeed() const { return panelProps.ExtraMoveSpeed(); }
float GamingDataManager::HA() const { return panelProps.HA(); }
float GamingDataManager::Magnent() const { return panelProps.Magnent(); }
float GamingDataManager::MagnentBuff() const { return panelProps.MagnentBuff; }
float GamingDataManager::ExtraDamage() const { return panelProps.ExtraDamage(); }
float GamingDataManager::CDR() const { return panelProps.CDR(); }
float GamingDataManager::ExtraRange() const { return panelProps.ExtraRange(); }
float GamingDataManager::ExtraDuration() const { return panelProps.ExtraDuration(); }
float GamingDataManager::ExtraShootSpeed() const { return panelProps.ExtraShootSpeed(); }
int32_t GamingDataManager::Copy() const { return panelProps.Copy(); }

int32_t GamingDataManager::MonsterCont() const {
  return Counts().monsters ? Counts().monsters() : 0;
}
int32_t GamingDataManager::ExpPointCont() const {
  return Counts().expPoints ? Counts().expPoints() : 0;
}

void GamingDataManager::OnGameEnd() {
  levelUplistener.Cancel();
  // Must stay last: it lets go of this object, so no member may be touched afterwards.
  DropInstance();
}

void GamingDataManager::OnLevelUp(const ParamArgs&) {
  panelProps.Level += 1;
  if (Hooks().addBaseMaxHP) Hooks().addBaseMaxHP(kMaxHPPerLevel);
  if (Hooks().playLevelUp) Hooks().playLevelUp();
  EasyLogger::Log("↑ 升级：Lv." + std::to_string(panelProps.Level) + " ！");
  ActiveManager* scheduler = ActiveManager::Instance();
  // Without a scheduler the level and the hero's hit points stay raised; just the choice is lost.
  if (!scheduler) {
    EasyLogger::LogError("升级选择无法排期：行动调度器不存在");
    return;
  }
  // A static function keeps the pending entry free of a pointer to this instance; the instance is
  // looked up when the entry runs.
  scheduler->JoinOneShot(&GamingDataManager::OpenLevelUpChoice, ActiveType::LateDo, kChoiceDelay);
}

void GamingDataManager::OpenLevelUpChoice() {
  GamingDataManager& self = Instance();
  // Three entries falling due together open one choice and leave `waitingChoices_` at 2.
  if (self.choiceShowing_) {
    ++self.waitingChoices_;
    return;
  }
  self.ShowChoice();
}

bool GamingDataManager::ShowChoice() {
  choiceShowing_ = true;
  // A follow-up choice pauses again under the same key with no resume in between, so the single
  // `Resume` at the end has to undo them all.
  TimeManager::Instance().Pause(kChoiceView);
  if (UIManager::Instance().OpenViewAni(kChoiceView, kChoiceOrder, ViewAniType::ChainDown, {}))
    return true;
  // Only a taken choice lets go of the clock; without the view the run would stay frozen.
  EasyLogger::LogError(std::string("升级选择界面无法打开，游戏继续：") + kChoiceView);
  choiceShowing_ = false;
  // Waiting choices are dropped too, since no choice is on screen whose taking could open them.
  waitingChoices_ = 0;
  TimeManager::Instance().Resume(kChoiceView);
  return false;
}

void GamingDataManager::OnChoiceTaken() {
  if (waitingChoices_ > 0) {
    // The clock stays held from one choice to the next; the view slides in again once its
    // closing slide has ended.
    --waitingChoices_;
    // The count is lowered before this call because a failed `ShowChoice` zeroes it; lowering it
    // afterwards would leave -1.
    ShowChoice();
    return;
  }
  choiceShowing_ = false;
  TimeManager::Instance().Resume(kChoiceView);
}

}  // namespace dispeller
