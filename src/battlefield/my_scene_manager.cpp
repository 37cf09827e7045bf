/*
 * Sets up a run on the map, then creates pickups and buildings and answers queries about the
 * monsters. `LoadLevel` needs the hero before anything else, and `OnGameEnd` empties the lists and
 * stops the building task. Monster queries go through a grid snapshot that `RefreshGrid` rebuilds
 * when its stamp is out of date; when no snapshot can serve, they scan the list instead, with the
 * same tests and order. The lists hold references that can turn null, so the scans test each
 * `get()` before using it.
 */
#include "battlefield/my_scene_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battlefield/building.h"
#include "battlefield/building_factory.h"
#include "battlefield/charactor.h"
#include "battlefield/charactor_factory.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/monster_generate.h"
#include "battlefield/player_property.h"
#include "battlefield/weapon_hooks.h"
#include "frame/active_manager.h"
#include "frame/delay_destroy.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/device/device_info.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/engine/sprite_animator.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "profile/player.h"
#include "view/ui_manager.h"

namespace dispeller {

namespace {

using PickupList = std::vector<engine::Ref<engine::GameObject>>;

// Compares the objects the references lead to, so for a non-null `item` the entries whose object
// is already gone stay in the list. A null `item` would remove exactly those.
template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
  std::erase_if(list, [item](const engine::Ref<T>& ref) { return ref.get() == item; });
}

// The anchored position of a component's object on the map layer.
engine::Vector2 MapPosition(const engine::Component& component) {
  return component.gameObject()->rect.anchoredPosition;
}

// An object's pivot in world units: through its canvas' place in the world when it lies on a
// world-space canvas, its canvas space otherwise.
engine::Vector2 WorldPosition(const engine::GameObject& object) {
  engine::Affine2 toCanvas = object.LocalToCanvas();
  if (engine::Canvas* canvas = object.GetCanvas();
      canvas && canvas->renderMode == engine::RenderMode::WorldSpace) {
    // The right-hand transform applies first: object to canvas, then canvas to world.
    toCanvas = canvas->gameObject()->rect.LocalToParent({0, 0}, {0, 0}) * toCanvas;
  }
  return toCanvas.Apply({0, 0});
}

// A null `parent` returns without a log line because `CreateADropItem` has already reported the
// missing "Item" child by then, so one broken template gives one error.
void ActivateChild(engine::GameObject* parent, const char* childName, bool active) {
  if (!parent) return;
  if (engine::GameObject* child = parent->FindChild(childName)) {
    child->SetActive(active);
  } else {
    EasyLogger::LogError(std::string("拾取物缺少子物体：") + parent->name + "/" + childName);
  }
}

// Every sprite animation and particle effect built so far under `root`, inactive ones included.
void SetAnimationsPaused(const engine::GameObject& root, bool paused) {
  std::vector<engine::SpriteAnimator*> animators;
  root.GetBuiltComponentsInChildren(animators);
  for (engine::SpriteAnimator* animator : animators) animator->SetPaused(paused);
  std::vector<engine::ParticleSystem*> effects;
  root.GetBuiltComponentsInChildren(effects);
  for (engine::ParticleSystem* effect : effects) effect->paused = paused;
}

}  // namespace

void MySceneManager::Awake() {
  // Looked up once here, so `FollowHero` needs no search per frame; while `uiCamera` is empty it
  // does nothing.
  if (engine::GameObject* object = engine::World::Get().Find("UICamera"))
    if (auto* camera = object->GetComponent<engine::Camera>())
      uiCamera = camera->RefAs<engine::Camera>();
}

// One routine serves the whole `deathEnds_` queue, so a dying monster needs none of its own.
void MySceneManager::OnEnable() { StartCoroutine(DeathEffectEnds()); }

// False means nothing was queued and ending the effect is still up to the caller. An entry queued
// at time 10 in frame 600 with `seconds` 0.5 is due from frame 601 on, once the time reaches 10.5.
// Only the front of the queue is examined, which suits entries whose end times do not decrease.
bool MySceneManager::EndDeathEffectLater(Monster& monster, float seconds) {
  if (!isActiveAndEnabled()) return false;
  // The same sum as a routine's wait of `seconds`.
  deathEnds_.push_back(
      {monster.RefAs<Monster>(), engine::Time::frameCount + 1, engine::Time::time + seconds});
  return true;
}

engine::Routine MySceneManager::DeathEffectEnds() {
  // The tolerance a routine's wait of seconds allows for the sum of frame times.
  constexpr double kWaitTolerance = 1e-6;
  while (true) {
    // Ends every entry that is due in this frame and stops at the first one still waiting. An
    // entry whose monster is gone, or no longer has its end pending, is dropped without waiting
    // for its time.
    while (!deathEnds_.empty()) {
      const PendingDeathEnd& next = deathEnds_.front();
      Monster* monster = next.monster.get();
      if (monster && monster->DeathEndPending() &&
          !(engine::Time::frameCount >= next.frame &&
            engine::Time::time + kWaitTolerance >= next.until))
        break;
      // `next` refers to the front entry and is invalid after this, which is why `monster` was
      // taken out beforehand. Popping before `EndDeathEffect` also keeps the queue settled should
      // that call reach back into it.
      deathEnds_.pop_front();
      if (monster && monster->DeathEndPending()) monster->EndDeathEffect();
    }
    co_await engine::NextFrame();
  }
}

// The flag is stored before the early return, so `TakeAnimationPause` knows about the pause even
// if the map was missing at this moment.
void MySceneManager::PauseAnimations(bool paused) {
  animationsPaused_ = paused;
  MapView* map = mapView.get();
  engine::GameObject* ground = map ? map->groud.get() : nullptr;
  if (!ground) return;
  SetAnimationsPaused(*ground, paused);
}

// Brings a subtree that joins the map during a pause into line with it. The walk upwards pauses
// `parent` only if it is the ground or lies below it, so objects elsewhere keep running. Nothing
// is resumed here; `PauseAnimations(false)` does that for the whole ground.
void MySceneManager::TakeAnimationPause(engine::GameObject& parent) const {
  if (!animationsPaused_) return;
  MapView* map = mapView.get();
  const engine::GameObject* ground = map ? map->groud.get() : nullptr;
  if (!ground) return;
  for (const engine::GameObject* o = &parent; o; o = o->parent())
    if (o == ground) return SetAnimationsPaused(parent, true);
}

void MySceneManager::ReviveHero() {
  MySceneManager* scene = Instance();
  Charactor* hero = scene ? scene->charactor.get() : nullptr;
  if (!hero) {
    EasyLogger::LogError("复活失败：没有可复活的英雄");
    return;
  }
  hero->Rebirth();
}

// ---------------------------------------------------------------------------------------------
// Level and run

void MySceneManager::LoadLevel() {
  // Without a hero the function returns before the map, the building task and the monsters are
  // touched, so a failed load starts none of them.
  Charactor* hero = CharactorFactory::Product(kHeroKey, {});
  if (!hero) {
    EasyLogger::LogError("关卡加载失败：无法创建主角 dispeller，本局没有主角和怪物");
    return;
  }
  charactor = hero->RefAs<Charactor>();
  hero->RebirthChance = PlayerProperty::Instance().Rebirth();
  hero->ADRebirthChance = 1;

  // Cleared first, so a failed lookup or cast cannot leave an earlier run's map in use.
  mapView = nullptr;
  if (auto* view = dynamic_cast<MapView*>(UIManager::Instance().GetView("MapView")))
    mapView = view->RefAs<MapView>();
  // A missing map does not stop the load: generation still starts, and the functions that create
  // objects test `mapView` again and skip the placing.
  if (MapView* view = mapView.get()) {
    view->PutOnMap(hero->gameObject(), {0, 0});
  } else {
    EasyLogger::LogError("关卡加载失败：找不到界面 MapView，主角不在地图上");
  }

  MonsterGenerate& generate = MonsterGenerate::Instance();
  generate.InitGenerate();
  // Only registers the per-frame task; the band around the hero is filled when that task runs.
  GenerateBuilding();
  generate.GenerateMonster();
  // The hero has no weapon yet, so this equips the starting Wipe at level 1.
  if (WeaponHooks::EquipStartingWeapon) WeaponHooks::EquipStartingWeapon();
}

void MySceneManager::OnGameEnd() {
  charactor = nullptr;
  monsters.clear();
  // The grid holds plain `Monster*` from this run, so its stamp is dropped together with the list
  // instead of vouching for them in the next run.
  gridStamp_ = {};
  buildings.clear();
  buildingInfos.clear();
  expPoints.clear();
  dropItems.clear();
  chests.clear();
  // This count supplies the keys of `buildingInfos`, so it restarts together with the emptied map;
  // restarting it alone would make new buildings overwrite recorded ones.
  monster_count = 0;
  // The task captured `this` and would otherwise go on creating buildings after the run.
  buildingFunc_.Remove();
}

// With no hero the map origin stands in, which is also where `LoadLevel` puts the hero, so the
// building task has a centre either way.
engine::Vector2 MySceneManager::HeroPosition() const {
  if (Charactor* hero = charactor.get()) return MapPosition(*hero);
  return {0, 0};
}

// ---------------------------------------------------------------------------------------------
// Pickups

engine::GameObject* MySceneManager::MakePickup(const char* templatePath) {
  engine::GameObject* object = engine::Instantiate(templatePath);
  if (!object) EasyLogger::LogError(std::string("拾取物创建失败：") + templatePath);
  return object;
}

void MySceneManager::GiveLifetime(engine::GameObject* object, PickupList MySceneManager::*list) {
  // The list is reached through the instance when the lifetime ends: the run may be over and
  // the manager replaced by then.
  engine::Ref<engine::GameObject> ref = object->ref();
  // The callback captures the list's member pointer and a reference, not `this`. If the entry has
  // already been taken out, for instance by `OnGameEnd`, the erase finds nothing and changes
  // nothing.
  object->AddComponent<DelayDestroy>()->DelayDestroyInTime(kPickupLifetime, [list, ref] {
    if (MySceneManager* manager = Instance()) std::erase(manager->*list, ref);
  });
}

void MySceneManager::CreateAExpPoint(engine::Vector2 position, int Experence) {
  // Thins out late points while keeping the total about level. The draw gives 0 to 99 and goes on
  // for 0 to 33, so 34 of 100 points appear, each worth three times as much: 0.34 · 3 = 1.02 of
  // the original amount on average, with about a third of the objects.
  if (TimeManager::time > kLateExpTime) {
    if (engine::Random::Range(0, 100) > 33) return;
    Experence *= 3;
  }
  engine::GameObject* point = MakePickup(kExpPointTemplate);
  if (!point) return;
  // The name carries the amount, after any tripling: a late point created with 5 becomes
  // "ExpPoint#E=15". Changing this format affects whatever reads the amount back from the name.
  point->name = "ExpPoint#E=" + std::to_string(Experence);
  expPoints.push_back(point->ref());
  GiveLifetime(point, &MySceneManager::expPoints);
  // Without a map the point is not placed, yet it is already listed and its lifetime is running,
  // so it still expires.
  if (MapView* view = mapView.get()) view->PutOnMap(point, position);
}

void MySceneManager::CreateADropItem(engine::Vector2 position, DropItemType type) {
  // Here `none` asks for a random kind. The upper bound is exclusive, so the draw runs from 1 to
  // `kDropItemTypeCount` - 1.
  if (type == DropItemType::none)
    type = static_cast<DropItemType>(engine::Random::Range(1, kDropItemTypeCount));
  engine::GameObject* item = MakePickup(kDropItemTemplate);
  if (!item) return;
  EasyLogger::Log("掉落道具：" + std::string(DropItemTypeName(type)));
  item->name = "DropItem_" + std::to_string(static_cast<int>(type));

  engine::GameObject* icons = item->FindChild("Item");
  // A missing icon parent costs only the picture: the item is still listed, timed and placed.
  if (!icons) EasyLogger::LogError("拾取物缺少子物体：" + item->name + "/Item");
  switch (type) {
    case DropItemType::Healthy:
      ActivateChild(icons, "icon", true);
      break;
    case DropItemType::Gold:
      ActivateChild(icons, "icon_gold", true);
      break;
    case DropItemType::MagnentBuff:
      ActivateChild(icons, "icon_MagnentBuff", true);
      break;
    case DropItemType::none:
      break;
  }

  dropItems.push_back(item->ref());
  GiveLifetime(item, &MySceneManager::dropItems);
  if (MapView* view = mapView.get()) view->PutOnMap(item, position);
}

void MySceneManager::CreateAPieceCoin(engine::Vector2 position, int coinCount) {
  // Each coin is a gold item of its own, shifted by up to `kCoinSpread` on each axis separately,
  // so the coins fill a square around `position`. A count of zero or less creates nothing.
  for (int i = 0; i < coinCount; ++i) {
    const float x = engine::Random::Range(-kCoinSpread, kCoinSpread);
    const float y = engine::Random::Range(-kCoinSpread, kCoinSpread);
    CreateADropItem(position + engine::Vector2{x, y}, DropItemType::Gold);
  }
}

void MySceneManager::CreateAChest(engine::Vector2 position) {
  engine::GameObject* chest = MakePickup(kChestTemplate);
  if (!chest) return;
  // The upper bound is exclusive, so the type is 0 or 1, and it is kept in the name as "Chest_0"
  // or "Chest_1".
  const int chestType = engine::Random::Range(0, 2);
  chest->name = "Chest_" + std::to_string(chestType);
  // Both icons are switched off before one is switched on, so the result does not depend on which
  // of them the template shows.
  ActivateChild(chest, "icon1", false);
  ActivateChild(chest, "icon2", false);
  ActivateChild(chest, chestType == 1 ? "icon2" : "icon1", true);
  // Unlike experience points and drop items, a chest gets no lifetime here, so no timer takes it
  // out of `chests`.
  chests.push_back(chest->ref());
  if (MapView* view = mapView.get()) view->PutOnMap(chest, position);
}

void MySceneManager::CreateARebirthSign(engine::Vector2 position) {
  // A sign still shown would otherwise stay on the map for good once the handle moves on.
  RemoveRebirthSign();
  engine::GameObject* sign = MakePickup(kRebirthSignTemplate);
  if (!sign) return;
  RebirthSign = sign->ref();
  if (MapView* view = mapView.get()) view->PutOnMap(sign, position);
}

void MySceneManager::RemoveRebirthSign() {
  if (engine::GameObject* sign = RebirthSign.get()) engine::GameObject::Destroy(sign);
  // Cleared whether or not a sign was found, so calling this again has no further effect.
  RebirthSign = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Monster queries

Monster* MySceneManager::FindARandomNearlyMonster(float distance, bool allowOutOfDistance) {
  Charactor* hero = charactor.get();
  if (!hero || monsters.empty()) return nullptr;
  const engine::Vector2 center = MapPosition(*hero);
  std::vector<Monster*> near = FindNearlyMonster(center, distance);
  // Monsters in range take precedence. The exclusive upper bound makes each index from 0 to size -
  // 1 possible and none beyond.
  if (!near.empty()) return near[engine::Random::Range(0, static_cast<int>(near.size()))];
  if (!allowOutOfDistance) return nullptr;
  // The fallback picks among all live monsters, however far away. They are gathered first because
  // drawing straight from `monsters` could land on a reference that has turned null.
  std::vector<Monster*> live;
  live.reserve(monsters.size());
  for (const engine::Ref<Monster>& ref : monsters)
    if (Monster* monster = ref.get()) live.push_back(monster);
  if (live.empty()) return nullptr;
  return live[engine::Random::Range(0, static_cast<int>(live.size()))];
}

std::vector<Monster*> MySceneManager::FindNearlyMonster(engine::Vector2 centerPosition,
                                                        float Range) {
  std::vector<Monster*> found;
  // Both paths apply the same strict distance test and keep the list's order, so the path taken
  // does not change what a pick by index means to `FindARandomNearlyMonster`.
  if (!spatialQueries) {
    for (const engine::Ref<Monster>& ref : monsters)
      if (Monster* monster = ref.get())
        if (engine::Vector2::Distance(MapPosition(*monster), centerPosition) < Range)
          found.push_back(monster);
    return found;
  }
  // Strictly closer than Range means within Range on each axis; the slack covers rounding.
  const float margin = Range + std::fabs(Range) * 1e-4f + 1;
  // For a range of 500 the margin is 500 + 0.05 + 1 = 501.05, so the square reaches that far each
  // way from the centre.
  MonstersIn({centerPosition.x - margin, centerPosition.y - margin},
             {centerPosition.x + margin, centerPosition.y + margin}, found);
  // The square holds more than the circle: with a range of 500, a monster 400 away on both axes
  // passes the first test but is about 566 away. The negated comparison also removes a distance
  // that is not a number, as the scan above does.
  std::erase_if(found, [&](Monster* monster) {
    return !(engine::Vector2::Distance(MapPosition(*monster), centerPosition) < Range);
  });
  return found;
}

// The grid needs no rebuild for a removal, because `MonstersIn` drops monsters that are no longer
// in the list.
void MySceneManager::RemoveMonster(const Monster* monster) { monsters.Remove(monster); }

// True means `grid_` matches the current point of the pass and may be queried; false tells the
// caller to scan the list itself.
bool MySceneManager::RefreshGrid() {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!spatialQueries || !scheduler) return false;
  const ActiveType lane = scheduler->ActivingState;
  // A stamp can describe only a lane that lies wholly before or wholly after the moves. In
  // `Monster` and `GetHurt` positions may change between two queries, and `none` and `Always` are
  // not placed on either side here, so these four get the scan.
  if (lane == ActiveType::none || lane == ActiveType::Always || lane == ActiveType::Monster ||
      lane == ActiveType::GetHurt)
    return false;
  // Monsters move in the lanes `Monster` and `GetHurt` only: one build serves every lane before
  // them, another every lane after them.
  const bool afterMoves = std::find(kActivePassOrder.begin(), kActivePassOrder.end(), lane) >
                          std::find(kActivePassOrder.begin(), kActivePassOrder.end(),
                                    ActiveType::GetHurt);
  // A build goes stale when a new pass starts, when the moves have been crossed, or when a monster
  // was added. With no additions, a pass that queries on both sides of the moves therefore builds
  // twice, and further queries on either side reuse the result.
  const GridStamp stamp{scheduler->PassCount(), afterMoves, monsters.Additions()};
  if (stamp == gridStamp_) return true;
  // `Filler::Add` does not check its room. The list's size is enough because the loop adds at most
  // one entry per reference and skips the null ones.
  MonsterGrid::Filler filler = grid_.Begin(monsters.size());
  for (const engine::Ref<Monster>& ref : monsters)
    if (Monster* monster = ref.get())
      filler.Add(monster, MapPosition(*monster), monster->GetMaterialRadius());
  grid_.Finish(filler);
  // Stored last, so the stamp never stands for a grid that is only partly filled.
  gridStamp_ = stamp;
  return true;
}

void MySceneManager::MonstersIn(engine::Vector2 min, engine::Vector2 max,
                                std::vector<Monster*>& out) {
  // The fallback includes both corners, as `MonsterGrid::Query` does, so monsters exactly on the
  // edge are found either way.
  if (!RefreshGrid()) {
    for (const engine::Ref<Monster>& ref : monsters)
      if (Monster* monster = ref.get()) {
        const engine::Vector2 p = MapPosition(*monster);
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) out.push_back(monster);
      }
    return;
  }
  // `out` may already hold the caller's entries. Their number is kept so that the filter below
  // touches only what this query appended.
  const size_t from = out.size();
  grid_.Query(min, max, out);
  // Monsters that died (or were destroyed) since the build have left the list.
  auto gone = [this](Monster* monster) {
    return monster->IsDestroyed() || !monsters.Contains(monster);
  };
  // Filtering is enough to bring the snapshot up to date: an addition changes the stamp and forces
  // a rebuild, so between builds the grid can only hold too many monsters. `remove_if` keeps the
  // remaining ones in list order.
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), gone),
            out.end());
}

// The grid's answer may still count a monster removed since the build, so callers should take it
// as a bound for a search and not as the radius of a monster now present. With no monsters both
// paths give 0.
float MySceneManager::MaxMonsterRadius() {
  if (RefreshGrid()) return grid_.MaxMaterialRadius();
  float radius = 0;
  for (const engine::Ref<Monster>& ref : monsters)
    if (Monster* monster = ref.get()) radius = std::max(radius, monster->GetMaterialRadius());
  return radius;
}

void MySceneManager::RemoveBuilding(const Building* building) { EraseRef(buildings, building); }

// ---------------------------------------------------------------------------------------------
// Building grid

int32_t MySceneManager::BuildingFloatToCorCeil(float f, float unit) {
  // Rounds towards positive infinity, also below zero: with a unit of 100, 250 gives 3 and -250
  // gives -2.
  return static_cast<int32_t>(std::ceil(f / unit));
}

int32_t MySceneManager::BuildingFloatToCorFloor(float f, float unit) {
  // Rounds towards negative infinity: with a unit of 100, 250 gives 2 and -250 gives -3. A plain
  // cast would give -2 for the latter.
  return static_cast<int32_t>(std::floor(f / unit));
}

float MySceneManager::BuildingCorToFloat(int32_t cor, float unit) {
  return static_cast<float>(cor) * unit;
}

engine::Vector2 MySceneManager::BuildingCorToFloat(int32_t corX, int32_t corY, float unit) {
  return {BuildingCorToFloat(corX, unit), BuildingCorToFloat(corY, unit)};
}

engine::Vector2 MySceneManager::BuildingCorToFloat(engine::Vector2 cor, float unit) {
  // Takes fractional grid coordinates and scales them without rounding.
  return {cor.x * unit, cor.y * unit};
}

void MySceneManager::TryCreateBuildings(engine::Vector2 centerPos, engine::Vector2 viewRangeSize,
                                        float createLength, float RangeSide, float viewRangeSide) {
  // These edges bound the inner area that stays free: the view widened by `viewRangeSide`. A view
  // 1000 wide centred on 0 with a side of 100 gives -600 to 600.
  const float left = centerPos.x - viewRangeSize.x / 2 - viewRangeSide;
  const float right = centerPos.x + viewRangeSize.x / 2 + viewRangeSide;
  const float bottom = centerPos.y - viewRangeSize.y / 2 - viewRangeSide;
  const float top = centerPos.y + viewRangeSize.y / 2 + viewRangeSide;

  // Continuing with a `RangeSide` of 300 and a `createLength` of 200, x starts at ceil(-900 / 200)
  // = -4 and ends at 4, since 5 · 200 = 1000 is not below 900. Columns -3 and 3 lie exactly on the
  // inner edge at ±600 and count as outside it, because the test below is strict.
  for (int32_t x = BuildingFloatToCorCeil(left - RangeSide, createLength);
       BuildingCorToFloat(x, createLength) < right + RangeSide; ++x) {
    for (int32_t y = BuildingFloatToCorCeil(bottom - RangeSide, createLength);
         BuildingCorToFloat(y, createLength) < top + RangeSide; ++y) {
      const float px = BuildingCorToFloat(x, createLength);
      const float py = BuildingCorToFloat(y, createLength);
      // Points in view are left alone; buildings appear only in the band just outside it.
      if (left < px && px < right && bottom < py && py < top) continue;
      // A point recorded as `destroyed` is not `none` either, so it is not filled again while its
      // record remains.
      if (GetBuildingState(x, y) != BuildingState::none) continue;
      CreateABuilding(x, y);
    }
  }
}

BuildingState MySceneManager::GetBuildingState(int32_t corX, int32_t corY) const {
  // The map is keyed by building number, not by grid point, so finding a point means walking the
  // records. This runs for each candidate point of the band, and its cost grows with the number of
  // buildings recorded.
  for (const auto& [key, info] : buildingInfos)
    if (info.corX == corX && info.corY == corY) return info.state;
  return BuildingState::none;
}

void MySceneManager::CreateABuilding(int32_t corX, int32_t corY) {
  EasyLogger::Log("生成了一个建筑： " + std::to_string(corX) + ", " + std::to_string(corY));
  // Taken before the count goes up, so the first building of a run has the key "0". The product
  // and its record share this key.
  const std::string key = std::to_string(monster_count);
  Building* building = BuildingFactory::Product("normal", {key});
  // The grid point is recorded even when the template is missing, so a broken template logs
  // once per point instead of once per frame.
  BuildingInfo info(corX, corY);
  info.state = building ? BuildingState::exist : BuildingState::destroyed;
  info.objKey = key;
  buildingInfos[key] = info;
  // Counts failed attempts too, since their records use a key as well; otherwise the next building
  // would overwrite the record and the failed point would be tried again.
  monster_count += 1;
  if (!building) return;
  buildings.push_back(building->RefAs<Building>());
  // The grid indices become map units here with `kBuildingCellSize`, the same cell size the
  // building task passes as `createLength`. The two must agree, or buildings would stand away from
  // the points that were tested.
  if (MapView* view = mapView.get())
    view->PutOnMap(building->gameObject(), BuildingCorToFloat(corX, corY, kBuildingCellSize));
}

void MySceneManager::GenerateBuilding() {
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("建筑生成未启动：没有 ActiveManager");
    return;
  }
  // The handle is kept so that `OnGameEnd` can remove the task.
  buildingFunc_ = {scheduler, scheduler->JoinPerFrame(
                                  [this] {
                                    // Read on each run of the task, so a changed window size moves
                                    // the band at once. The pixel size is used directly as map
                                    // units.
                                    const engine::Vector2 screen{
                                        static_cast<float>(engine::Screen::width),
                                        static_cast<float>(engine::Screen::height)};
                                    TryCreateBuildings(HeroPosition(), screen, kBuildingCellSize,
                                                       kBuildingOuterMargin, kBuildingInnerMargin);
                                  },
                                  ActiveType::Create)};
}

// ---------------------------------------------------------------------------------------------
// Every frame

void MySceneManager::Update() {
  FollowHero();
  if (platform::DeviceInfo::Current().IsDevelopmentBuild()) TestKeys();
}

void MySceneManager::FollowHero() {
  Charactor* hero = charactor.get();
  engine::Camera* camera = uiCamera.get();
  if (!hero || !camera) return;
  // An anchored position is relative to its parent, so the hero's place is carried through the
  // canvas into world space before the camera takes it.
  camera->SetPosition(WorldPosition(*hero->gameObject()));
}

void MySceneManager::TestKeys() {
  using engine::Input;
  if (Input::GetKeyDown("B")) GamingDataManager::Instance().CharactorLevelUp();
  // The weapon hooks may be unset, so each is tested before it is called and the key then does
  // nothing.
  if (Input::GetKeyDown("N") && WeaponHooks::UpgradeStartingWeapon)
    WeaponHooks::UpgradeStartingWeapon();
  if (Input::GetKeyDown("M") && WeaponHooks::EvolveStartingWeapon)
    WeaponHooks::EvolveStartingWeapon();
  if (Input::GetKeyDown(",")) GamingDataManager::Instance().AddExperence(10);
  if (Input::GetKeyDown(".")) Player::Instance().AddGold(1000);
  if (Input::GetKeyDown("Keypad 1")) TimeManager::Instance().timeScale = 1;
  if (Input::GetKeyDown("Keypad 2")) TimeManager::Instance().timeScale = 2;
  // The key's number is not the factor from here on: key 3 runs the game clock at 5 times its
  // speed.
  if (Input::GetKeyDown("Keypad 3")) TimeManager::Instance().timeScale = 5;
  if (Input::GetKeyDown("Keypad 4"))
    GamingEventManager::Instance().SendEvent("GameOver", {true, false});
  if (Input::GetKeyDown("Keypad 5")) GamingDataManager::Instance().AddExperence(10);
  if (Input::GetKeyDown("Keypad 6")) GamingDataManager::Instance().AddExperence(100);
  if (Input::GetKeyDown("Keypad 7"))
    if (Charactor* hero = charactor.get()) hero->HPAdd(100);
}

}  // namespace dispeller
