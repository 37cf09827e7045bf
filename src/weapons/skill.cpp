/*
 * Carries what fired skills have in common: set-up, placement, target scans, contact tests, hit
 * locks, scheduled entries and disposal. `InitSkill` must come before `Send`, as it stores the
 * values from which speed, range, damage and duration are worked out. It also starts the
 * off-screen check, which leads through `CheckOutScreen` and `OnInvesible` to disposal. Scheduled
 * work holds a reference to the skill and tests it on each run, because the object may be
 * destroyed while an entry is still waiting.
 */
#include "weapons/skill.h"

#include <algorithm>
#include <cmath>

#include "battlefield/attack_target.h"
#include "battlefield/building.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "battlefield/screen_projection.h"
#include "battlefield/unit.h"
#include "data/calculate_center.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "weapons/skill_prop.h"

namespace dispeller {

namespace {

/// The hero's shooting-speed bonus now: through the run-data manager during a run (which also
/// feeds the formula centre the other statistics), straight from the record otherwise.
float ExtraShootSpeedNow() {
  return GamingDataManager::HasInstance() ? GamingDataManager::Instance().ExtraShootSpeed()
                                          : PlayerProperty::Instance().ExtraShootSpeed();
}

// A missing record reads as 0, so a skill without `Props` gets zero speed and range instead of a
// crash.
int32_t BaseOf(const std::shared_ptr<SkillProp>& props, SkillUpgradeType type) {
  return props ? props->Base(type) : 0;
}
int32_t GrowthOf(const std::shared_ptr<SkillProp>& props, SkillUpgradeType type) {
  return props ? props->Growth(type) : 0;
}

}  // namespace

Skill::~Skill() = default;

// Empty on purpose: only the evolved thunder keeps a colour.
void Skill::ChangePartColor(engine::Color) {}

void Skill::InitSkill(const std::string& key, std::shared_ptr<SkillProp> props) {
  skillKey = key;
  Props = std::move(props);
  // A bonus of 20 on a base of 500 gives 1.2 × 500 = 600. The value is fixed here, so a bonus
  // gained later does not change a shot already made.
  Speed = (1 + ExtraShootSpeedNow() / 100) *
          static_cast<float>(BaseOf(Props, SkillUpgradeType::ShootSpeed));
  Range = static_cast<float>(BaseOf(Props, SkillUpgradeType::Range));

  // A second `InitSkill` must not leave the earlier check running beside the new one.
  checkFunc.Remove();
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  engine::Ref<Skill> self = RefAs<Skill>();
  // The callback needs a way to end its own entry, but the handle exists only after joining;
  // `Bind` supplies it afterwards.
  ActiveSelf entry;
  checkFunc = {scheduler, scheduler->JoinPerFrame(
                              [self, entry] {
                                Skill* skill = self.get();
                                if (!skill || !skill->gameObject() ||
                                    skill->gameObject()->IsDestroyed()) {
                                  entry.End();
                                  return;
                                }
                                if (skill->isCheckingOutScreen) skill->CheckOutScreen();
                              },
                              ActiveType::Attacked)};
  entry.Bind(checkFunc);
}

// The flag is set before the virtual call, so the overrides already see `disposed` as true.
void Skill::Dispose() {
  disposed = true;
  Dispose(true);
}

void Skill::Dispose(bool disposing) {
  RemoveEntry(checkFunc);
  // The test for an object already destroyed lets clean-up be called again without a second
  // destroy.
  if (disposing && gameObject() && !gameObject()->IsDestroyed())
    engine::GameObject::Destroy(gameObject());
}

void Skill::OnInvesible() { Dispose(); }

int32_t Skill::GetSingleDamage() const {
  return CalculateCenter::Instance().GetSingleDamage(BaseOf(Props, SkillUpgradeType::Damage),
                                                     GrowthOf(Props, SkillUpgradeType::Damage));
}

float Skill::GetRange() const {
  return CalculateCenter::Instance().GetRange(BaseOf(Props, SkillUpgradeType::Range),
                                              GrowthOf(Props, SkillUpgradeType::Range));
}

float Skill::GetRangeScale() const {
  return CalculateCenter::Instance().GetRangeScale(GrowthOf(Props, SkillUpgradeType::Range));
}

// For example, 4000 + 1000 ms with a duration bonus of 10% gives 5500, returned as 5.5 s.
float Skill::GetSkillDuration() const {
  // The formula centre works in the table's milliseconds; the statistics it reads are the
  // run-data manager's, which it installs as the source.
  return CalculateCenter::Instance().GetSkillDuration(BaseOf(Props, SkillUpgradeType::Duration),
                                                      GrowthOf(Props, SkillUpgradeType::Duration)) /
         1000.0f;
}

int32_t Skill::GetBulletCount() const {
  return CalculateCenter::Instance().GetBulletCount(BaseOf(Props, SkillUpgradeType::BulletCount),
                                                    GrowthOf(Props, SkillUpgradeType::BulletCount));
}

void Skill::CheckOutScreen() {
  if (disposed) return;
  if (!IsOffScreen(gameObject())) return;
  // The entry goes and the flag is set before the virtual `OnInvesible`, so an override that keeps
  // the object alive for a while is still not called again.
  RemoveEntry(checkFunc);
  disposed = true;
  OnInvesible();
}

bool Skill::IsOffScreen(const engine::GameObject* object) const {
  std::optional<engine::Vector2> screen = MapObjectToScreen(object);
  return screen && IsBeyondScreen(*screen, side);
}

engine::Vector2 Skill::Position() const {
  engine::GameObject* object = gameObject();
  return object ? object->rect.anchoredPosition : engine::Vector2{0, 0};
}

engine::Vector2 Skill::ProjectilePosition(const engine::GameObject* projectile) const {
  return projectile ? projectile->rect.anchoredPosition + Position() : Position();
}

void Skill::PlaceAtSponsor(Unit* sponsor) {
  Sponsor = sponsor ? sponsor->RefAs<Unit>() : engine::Ref<Unit>{};
  engine::GameObject* object = gameObject();
  if (!object) return;
  engine::GameObject* sponsorObject = sponsor ? sponsor->gameObject() : nullptr;
  MySceneManager* scene = MySceneManager::Instance();
  MapView* map = scene ? scene->mapView.get() : nullptr;
  if (!sponsorObject || !map) {
    EasyLogger::LogError("技能放置失败：没有发射者或地图 " + skillKey);
  } else {
    map->PutOnMap(object, sponsorObject->rect.anchoredPosition + sponsor->ShootCenterOffset);
  }
  // Scale and rotation are reset even when placement failed, so the template's own values do not
  // carry over in either case.
  object->rect.localScale = {1, 1, 1};
  object->rect.localEulerAngles = {0, 0, 0};
}

void Skill::ScanTargets(std::vector<IAttackTarget*>& targets) {
  // Clearing comes before the scene test, so that without a scene the caller gets an empty list
  // and not the last tick's pointers.
  targets.clear();
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) return;
  for (const engine::Ref<Monster>& monster : scene->monsters)
    if (Monster* live = monster.get()) targets.push_back(live);
  for (const engine::Ref<Building>& building : scene->buildings)
    if (Building* live = building.get()) targets.push_back(live);
}

void Skill::MonstersNear(std::vector<Monster*>& monsters, engine::Vector2 min, engine::Vector2 max,
                         float reach) {
  monsters.clear();
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) return;
  // With the grid off, all live monsters are returned; the result is larger but still correct,
  // because callers run the exact contact test afterwards.
  if (!MySceneManager::spatialQueries) {
    for (const engine::Ref<Monster>& monster : scene->monsters)
      if (Monster* live = monster.get()) monsters.push_back(live);
    return;
  }
  // A touch means a distance of at most radius + reach, and so at most that on each axis;
  // the slack covers the rounding of the distance's square root.
  const float exact = reach + scene->MaxMonsterRadius();
  // With reach 30 and a largest radius of 70, `exact` is 100 and the margin 100 + 0.01 + 1 =
  // 101.01. Too wide a margin only costs extra contact tests, while too narrow a one would lose
  // hits.
  const float margin = exact + std::fabs(exact) * 1e-4f + 1;
  scene->MonstersIn({min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}, monsters);
}

void Skill::ScanTargetsNear(std::vector<IAttackTarget*>& targets, engine::Vector2 min,
                            engine::Vector2 max, float reach) {
  // The scratch list keeps its capacity between scans. Its content is copied to `targets` before
  // returning, so callers never hold on to it.
  static std::vector<Monster*> near;  // reused: scans run on the main thread, one at a time
  MonstersNear(near, min, max, reach);
  targets.assign(near.begin(), near.end());
  // Buildings are added without any distance filter and are left to the contact test.
  if (MySceneManager* scene = MySceneManager::Instance())
    for (const engine::Ref<Building>& building : scene->buildings)
      if (Building* live = building.get()) targets.push_back(live);
}

void Skill::ContactArea::Add(engine::Vector2 at) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  // The first point sets both corners; otherwise the default (0, 0) would stretch the area to the
  // origin. Adding (100, 50) and then (80, 90) gives low (80, 50) and high (100, 90).
  if (empty) low = high = at;
  empty = false;
  low = {std::min(low.x, at.x), std::min(low.y, at.y)};
  high = {std::max(high.x, at.x), std::max(high.y, at.y)};
}

void Skill::ScanTargetsNear(std::vector<IAttackTarget*>& targets, const ContactArea& area,
                            float reach) {
  // An empty area still has both corners at (0, 0), and scanning it would return targets near the
  // origin.
  if (area.empty)
    targets.clear();
  else
    ScanTargetsNear(targets, area.low, area.high, reach);
}

bool Skill::IsTouched(IAttackTarget& target, engine::Vector2 point, float reach) {
  if (!target.GetUiTransform()) return false;
  const float distance = (target.GetCenterPosition() - point).magnitude();
  // The limit itself counts as a touch: with radius 30 and reach 20, a distance of exactly 50
  // hits.
  return distance <= target.GetMaterialRadius() + reach;
}

engine::GameObject* Skill::TargetObject(IAttackTarget& target) {
  if (!target.GetUiTransform()) return nullptr;
  // `IAttackTarget` is not itself a component, so this casts across to the component side of the
  // actual object and gives null if it has none.
  auto* component = dynamic_cast<engine::Component*>(&target);
  return component ? component->gameObject() : nullptr;
}

bool Skill::IsLocked(const HitLock& lock, const std::string& objKey) {
  auto found = lock.find(objKey);
  // Finding the key is not enough, since a released lock stays in the map as false.
  return found != lock.end() && found->second;
}

Monster* Skill::RandomLiveMonster() {
  std::vector<Monster*> live;
  if (MySceneManager* scene = MySceneManager::Instance())
    for (const engine::Ref<Monster>& monster : scene->monsters)
      if (Monster* m = monster.get()) live.push_back(m);
  if (live.empty()) return nullptr;
  // The index must stay below the size, so this relies on `Range` leaving out its upper bound; the
  // empty case has to be handled before the draw.
  return live[engine::Random::Range(0, static_cast<int>(live.size()))];
}

// Callers check `IsLocked` first. Locking a key again while its release is pending would let the
// earlier release open the new lock too soon.
void Skill::LockTarget(HitLock& lock, const std::string& objKey, float lockTime) {
  lock[objKey] = true;
  if (lockTime <= 0) return;
  // The entry keeps a plain pointer to the map, so `lock` must live as long as this skill;
  // `JoinOnce` checks that the skill exists before the pointer is used.
  HitLock* owned = &lock;
  JoinOnce([owned, objKey] { (*owned)[objKey] = false; }, ActiveType::LateDo, lockTime).Release();
}

void Skill::Hit(IAttackTarget& target, float attackLength) { target.Attacked(this, attackLength); }

// The tick may capture `this`, because the reference is tested before each run. Without a
// scheduler the handle comes back empty and the tick never runs.
ActiveHandle Skill::JoinTick(std::function<void()> tick, ActiveType lane) {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return {};
  engine::Ref<Skill> self = RefAs<Skill>();
  ActiveSelf entry;
  ActiveHandle handle{scheduler, scheduler->JoinPerFrame(
                                     [self, entry, tick = std::move(tick)] {
                                       if (!self.get()) {
                                         entry.End();
                                         return;
                                       }
                                       tick();
                                     },
                                     lane)};
  entry.Bind(handle);
  return handle;
}

ActiveHandle Skill::JoinOnce(std::function<void()> action, ActiveType lane, float delay) {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return {};
  engine::Ref<Skill> self = RefAs<Skill>();
  return {scheduler, scheduler->JoinOneShot(
                         [self, action = std::move(action)] {
                           // This test is what allows actions to capture `this` or pointers to
                           // members.
                           if (self.get()) action();
                         },
                         lane, delay)};
}

void Skill::DisposeLater(float delay) {
  // The first call runs the weapon's own clean-up and ends the off-screen check, so leaving the
  // screen during the delay cannot cut it short.
  Dispose(false);
  JoinOnce([this] { Dispose(); }, ActiveType::LateDo, delay).Release();
}

// Covers an object destroyed by something other than `Dispose`, such as a scene being torn down.
void Skill::OnDestroy() {
  // The off-screen entry must not outlive the object it checks.
  RemoveEntry(checkFunc);
}

}  // namespace dispeller
