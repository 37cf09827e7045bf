#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "battlefield/building_info.h"
#include "battlefield/drop_item_type.h"
#include "battlefield/monster_grid.h"
#include "battlefield/ordered_ref_list.h"
#include "frame/active_handle.h"
#include "frame/singleton_mono.h"
#include "platform/engine/canvas.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Building;
class Charactor;
class MapView;
class Monster;

/// Owns what lies on the battlefield during a run: the hero, the live monsters, the buildings
/// and their grid, and the pickups (experience points, drop items, chests, the rebirth sign).
/// It creates the hero and starts the spawners at level load, makes the pickups that deaths
/// leave behind, answers the weapons' nearest-monster queries, keeps the UI camera on the hero
/// and, in development builds (`--debug`), offers the test keys.
///
/// A component on the scene object "MySceneManager" made by the bootstrap; reached through
/// `Instance()`. All positions are anchored positions on the map view's ground layer (map units,
/// y up); objects are placed with `mapView->PutOnMap`.
///
/// What a pickup gives is written into its object name, which the hero's pickup routines parse:
/// "ExpPoint#E=" + amount, "DropItem_" + `DropItemType` number, "Chest_" + chest type (0 gold,
/// 1 normal). Lists hold handles: a pickup whose lifetime ended reads as empty to any other
/// holder, and leaves these lists as it goes.
class MySceneManager : public SingletonMono<MySceneManager> {
 public:
  /// Building grid: cell size, outer margin (the band where buildings appear) and inner margin
  /// around the visible rectangle, in map units.
  static constexpr float kBuildingCellSize = 1024;
  static constexpr float kBuildingOuterMargin = 200;
  static constexpr float kBuildingInnerMargin = 50;
  /// Game seconds an experience point or drop item lies on the map before it goes.
  static constexpr float kPickupLifetime = 60;
  /// Game second after which only about a third of the kills leave an experience point (worth
  /// three times as much).
  static constexpr float kLateExpTime = 600;
  /// Coins scatter up to this far from their position on each axis.
  static constexpr float kCoinSpread = 60;

  /// Template paths of the pickups and the hero's key.
  static constexpr const char* kExpPointTemplate = "Prefabs/Item/ExpPoint";
  static constexpr const char* kDropItemTemplate = "Prefabs/Item/DropItem";
  static constexpr const char* kChestTemplate = "Prefabs/Item/Chest";
  static constexpr const char* kRebirthSignTemplate = "Prefabs/Item/RebirthSign";
  static constexpr const char* kHeroKey = "dispeller";

  /// The camera of the scene object "UICamera"; it follows the hero.
  engine::Ref<engine::Camera> uiCamera;
  /// The hero of the current run; empty between runs.
  engine::Ref<Charactor> charactor;
  /// Live monsters in spawn order; a monster leaves (in constant time) when it dies or is
  /// disposed.
  OrderedRefList<Monster> monsters;
  /// Standing buildings.
  std::vector<engine::Ref<Building>> buildings;
  /// Every building made in this run by `objKey`, destroyed ones included.
  std::map<std::string, BuildingInfo> buildingInfos;
  /// Pickups lying on the map (experience points not yet attracted by the hero, drop items,
  /// chests).
  std::vector<engine::Ref<engine::GameObject>> expPoints;
  std::vector<engine::Ref<engine::GameObject>> dropItems;
  std::vector<engine::Ref<engine::GameObject>> chests;
  /// The marker where the hero fell while a revival is pending; empty otherwise.
  engine::Ref<engine::GameObject> RebirthSign;
  /// The view "MapView", looked up at level load.
  engine::Ref<MapView> mapView;
  /// Running object counter of the run; its decimal text is the `objKey` of each new monster
  /// and building.
  int64_t monster_count = 0;

  /// Sets up a new run's battlefield: the hero "dispeller" with its revivals, on the map at
  /// (0, 0); the monster spawner reset; the building spawner and monster spawning started.
  /// Called after the map, joystick and HUD views are open, before the scheduler starts.
  void LoadLevel();
  /// Forgets the run: no hero, every list and the grid emptied, the counter back to 0. The
  /// objects themselves go with the views; `RebirthSign` is left as it is.
  void OnGameEnd();

  /// An experience point "ExpPoint#E=" + amount at `position`, living 60 s. After 600 s of game
  /// time only a draw of 0..33 out of 0..99 makes one, worth three times `Experence`.
  void CreateAExpPoint(engine::Vector2 position, int Experence);
  /// A drop item "DropItem_" + type at `position`, living 60 s; `none` draws one of the three
  /// kinds.
  void CreateADropItem(engine::Vector2 position, DropItemType type);
  /// `coinCount` gold drop items, each within ±60 map units of `position` on each axis.
  void CreateAPieceCoin(engine::Vector2 position, int coinCount);
  /// A chest "Chest_0" (gold, shows "icon1") or "Chest_1" (normal, shows "icon2") with equal
  /// chance; chests stay until collected or the run ends.
  void CreateAChest(engine::Vector2 position);
  /// Shows the rebirth marker at `position` (replacing one still shown).
  void CreateARebirthSign(engine::Vector2 position);
  /// Destroys the rebirth marker when there is one.
  void RemoveRebirthSign();

  /// A live monster chosen uniformly among those strictly closer than `distance` to the hero;
  /// when none is, one of all live monsters if `allowOutOfDistance`, else null. Null also with
  /// no live monster or no hero.
  Monster* FindARandomNearlyMonster(float distance, bool allowOutOfDistance);
  /// Live monsters strictly closer than `Range` to `centerPosition`, in the order of `monsters`.
  std::vector<Monster*> FindNearlyMonster(engine::Vector2 centerPosition, float Range);
  /// Live monsters whose centre lies in [min, max], in the order of `monsters`, appended to
  /// `out`: what a scan of the whole list testing each centre against the rectangle gives.
  /// Answered from the monster grid, which is rebuilt when the scheduler pass or the list's
  /// additions have changed since its build, or the lanes `Monster` and `GetHurt` have run since.
  /// Monsters move only in those two lanes and outside the scheduler pass (tweens, routines);
  /// there every query scans the list.
  void MonstersIn(engine::Vector2 min, engine::Vector2 max, std::vector<Monster*>& out);
  /// The largest material radius among the live monsters, as of the grid's build.
  float MaxMonsterRadius();
  /// False makes every query scan the whole list (the reference the grid is checked against).
  static inline bool spatialQueries = true;

  /// Takes a monster off `monsters` (its death or disposal calls this); absent ones are ignored.
  void RemoveMonster(const Monster* monster);
  /// Takes a building off `buildings`.
  void RemoveBuilding(const Building* building);

  /// Grid conversions: ⌈f / unit⌉, ⌊f / unit⌋ and cor × unit.
  static int32_t BuildingFloatToCorCeil(float f, float unit);
  static int32_t BuildingFloatToCorFloor(float f, float unit);
  static float BuildingCorToFloat(int32_t cor, float unit);
  static engine::Vector2 BuildingCorToFloat(int32_t corX, int32_t corY, float unit);
  static engine::Vector2 BuildingCorToFloat(engine::Vector2 cor, float unit);

  /// Makes a building at every grid point of the band between the visible rectangle (centred on
  /// `centerPos`, `viewRangeSize` grown by `viewRangeSide` on each side) and that rectangle grown
  /// by `RangeSide`, unless one was ever made there in this run. Columns outer, rows inner, both
  /// ascending.
  void TryCreateBuildings(engine::Vector2 centerPos, engine::Vector2 viewRangeSize,
                          float createLength, float RangeSide, float viewRangeSide);
  /// Logs "生成了一个建筑： x, y" and makes the building at grid point (corX, corY).
  void CreateABuilding(int32_t corX, int32_t corY);
  BuildingState GetBuildingState(int32_t corX, int32_t corY) const;
  /// Joins the building spawner to the scheduler lane `Create`: every pass it builds around the
  /// hero with the screen's size.
  void GenerateBuilding();

  /// The hero's position on the map, or (0, 0) without a hero.
  engine::Vector2 HeroPosition() const;

  /// Holds (true) or releases every sprite animation and particle effect on the battlefield:
  /// the battle stands still while the game clock is paused.
  /// Parts built later on first need (a monster's death effect) are left unbuilt here and take
  /// the held state when they are built (`TakeAnimationPause`).
  void PauseAnimations(bool paused);
  /// Gives parts just built under `parent` the battlefield's held state, as if they had been
  /// there when `PauseAnimations` ran; nothing for objects off the battlefield.
  void TakeAnimationPause(engine::GameObject& parent) const;
  /// Revives the hero of the running level (the end screen's advert-paid revival); without one,
  /// an error line.
  static void ReviveHero();

  /// Ends `monster`'s death effect (`Monster::EndDeathEffect`) when a routine started now and
  /// waiting `seconds` of engine time would resume: in the routine pass of the first later
  /// frame that is that far on. Ends come in the order they were asked for, from one routine of
  /// this object's instead of a routine per dying monster; an end whose monster went, or whose
  /// monster's object went inactive meanwhile (which stops a monster's own routines), is dropped.
  /// False when this object runs no routines (inactive), so nothing was taken.
  bool EndDeathEffectLater(Monster& monster, float seconds);

  void Awake() override;
  /// Starts the routine that ends the death effects.
  void OnEnable() override;
  /// Every engine frame, also while the game clock is paused: the camera follows the hero,
  /// then the test keys (development builds only).
  void Update() override;

 private:
  /// The last state `PauseAnimations` set.
  bool animationsPaused_ = false;
  /// Keyboard shortcuts for testing, only in development builds (`--debug`).
  void TestKeys();
  void FollowHero();
  /// Instantiates a pickup template; null (after an error line) when it cannot be made.
  engine::GameObject* MakePickup(const char* templatePath);
  /// Gives a pickup its 60 s lifetime, leaving `list` when it goes.
  void GiveLifetime(engine::GameObject* object,
                    std::vector<engine::Ref<engine::GameObject>> MySceneManager::*list);

  /// Whether the grid must be rebuilt before answering; false outside the scheduler's lanes.
  bool RefreshGrid();

  struct PendingDeathEnd {
    engine::Ref<Monster> monster;
    /// What a routine's wait of the asked seconds holds: the next frame and the engine time.
    long long frame;
    double until;
  };
  /// Waiting death-effect ends, in the order asked (so also by their time).
  std::deque<PendingDeathEnd> deathEnds_;
  engine::Routine DeathEffectEnds();

  /// The building entry (lane `Create`); it calls into this object, so it goes with it.
  ActiveHandle buildingFunc_;
  MonsterGrid grid_;
  struct GridStamp {
    uint64_t pass = 0;
    bool afterMoves = false;
    uint64_t additions = 0;
    bool operator==(const GridStamp&) const = default;
  } gridStamp_;
};

}  // namespace dispeller
