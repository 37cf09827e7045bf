/*
 * Drives a MySceneManager inside a test battlefield and checks what it leaves behind: grid
 * buildings, pickups, chests, the rebirth sign, monster queries, the camera, test keys and level
 * loading. Tests call the scene directly or advance frames with Steps, then read its public lists,
 * the object tree and the captured log. The clock, the player record and the random generator live
 * outside the scene, so tests set or seed them before acting. Log messages are matched by their
 * literal text, so rewording one in the scene breaks the tests that look for it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battlefield/building.h"
#include "battlefield_scene_world.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "weapons/equipment_manager.h"

using dispeller::BuildingState;
using dispeller::DropItemType;
using dispeller::Monster;
using dispeller::MySceneManager;
using dispeller::TimeManager;
using engine::GameObject;
using engine::Vector2;

namespace {

class MySceneManagerTest : public BattlefieldSceneWorld {
 protected:
  // Cuts each matching message from the marker onwards, so a prefix in front of it does not
  // matter, and skips unrelated messages. Log order is kept, which lets a test compare the order
  // of building.
  static std::vector<std::string> BuildingLines(const engine::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const std::string& text : capture.Texts())
      if (auto at = text.find("生成了一个建筑："); at != std::string::npos)
        lines.push_back(text.substr(at));
    return lines;
  }
  // A missing child reads as inactive, so false alone does not prove that the child exists;
  // callers also expect true for the icon that should show.
  static bool Active(GameObject* object, const char* path) {
    GameObject* child = object->FindPath(path);
    return child && child->activeSelf();
  }
  // With these arguments just the points (0, -1) and (0, 1) are built, in that order, so
  // buildings[0] is the lower one.
  static void BuildAroundOrigin(MySceneManager& scene) {
    scene.TryCreateBuildings({0, 0}, {1080, 1920}, 1024, 200, 50);
  }
};

// ---------------------------------------------------------------------------------------------
// Building grid

struct GridCase {
  const char* name;
  Vector2 center;
  std::vector<std::pair<int, int>> points;  // in the order they are built
};

// Half the view plus the margin of 50 gives the inner box: 540 + 50 = 590 across and 960 + 50 =
// 1010 up. A further 200 gives the outer box, 790 by 1210, and points between the two are built.
// Around the origin, row 1 lies at y = 1024, past 1010 but short of 1210, so it qualifies; column
// 1 at x = 1024 is beyond 790.
TEST_F(MySceneManagerTest, GridBuildsTheBandOutsideTheViewColumnsFirst) {
  const GridCase cases[] = {
      // L −590, R 590, B −1010, T 1010: column 0 only, rows −1..1; (0, 0) lies in view.
      {"hero at the origin", {0, 0}, {{0, -1}, {0, 1}}},
      // L 10: column 0 is no longer strictly inside, column 1 joins; (1, 0) is in view.
      {"hero 600 to the right", {600, 0}, {{0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 1}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the previous case's points and restarts the key numbering; otherwise (0, -1) and (0,
    // 1) would already be standing in the second case and would be skipped.
    scene->OnGameEnd();
    engine::LogCapture capture;
    scene->TryCreateBuildings(c.center, {1080, 1920}, 1024, 200, 50);

    std::vector<std::string> expectedLines;
    for (auto [x, y] : c.points)
      expectedLines.push_back("生成了一个建筑： " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_EQ(BuildingLines(capture), expectedLines);
    ASSERT_EQ(scene->buildings.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      dispeller::Building* building = scene->buildings[i].get();
      ASSERT_NE(building, nullptr);
      // Keys count up from 0 in build order, and the same key leads from a building to its record
      // in buildingInfos.
      const std::string key = std::to_string(i);
      EXPECT_EQ(building->objKey, key);
      EXPECT_EQ(building->gameObject()->parent(), map->groud.get());
      EXPECT_EQ(building->GetCenterPosition(),
                (Vector2{c.points[i].first * 1024.0f, c.points[i].second * 1024.0f}));
      const dispeller::BuildingInfo& info = scene->buildingInfos.at(key);
      EXPECT_EQ(std::make_pair(info.corX, info.corY), c.points[i]);
      EXPECT_EQ(info.state, BuildingState::exist);
      EXPECT_EQ(info.objKey, key);
    }
    // Buildings raise monster_count as well, so it equals the number of points although no monster
    // was placed.
    EXPECT_EQ(scene->monster_count, static_cast<int64_t>(c.points.size()));
  }
}

// The record of a grid point outlives its building. While it says exist or destroyed the point is
// not built again, and OnGameEnd is what clears it.
TEST_F(MySceneManagerTest, DestroyedPointsStayEmptyUntilTheRunEnds) {
  BuildAroundOrigin(*scene);
  ASSERT_EQ(scene->buildings.size(), 2u);
  BuildAroundOrigin(*scene);  // standing buildings are not made twice
  EXPECT_EQ(scene->buildings.size(), 2u);

  dispeller::Building* lower = scene->buildings[0].get();
  ProbeSkill* skill = GameObject::Create("skill")->AddComponent<ProbeSkill>();
  lower->Attacked(skill, 0);
  EXPECT_EQ(scene->GetBuildingState(0, -1), BuildingState::destroyed);
  EXPECT_EQ(scene->GetBuildingState(0, 1), BuildingState::exist);
  // A point that was never built has no record and reads as none, which differs from destroyed.
  EXPECT_EQ(scene->GetBuildingState(5, 5), BuildingState::none);

  engine::LogCapture capture;
  BuildAroundOrigin(*scene);
  EXPECT_EQ(BuildingLines(capture), std::vector<std::string>{});
  // The destroyed building has left the list, so one remains, yet its record still blocks (0, -1).
  EXPECT_EQ(scene->buildings.size(), 1u);

  scene->OnGameEnd();
  EXPECT_TRUE(scene->buildingInfos.empty());
  EXPECT_EQ(scene->monster_count, 0);
  BuildAroundOrigin(*scene);
  // The same capture is still running. The blocked build above added nothing to it, so both lines
  // come from the build after the run's end.
  EXPECT_EQ(BuildingLines(capture),
            (std::vector<std::string>{"生成了一个建筑： 0, -1", "生成了一个建筑： 0, 1"}));
  EXPECT_EQ(scene->buildings.at(0)->objKey, "0");
}

// Ceil serves the lower edge of a range and floor the upper one, so neither admits a point outside
// it: -790 / 1024 is about -0.77 and becomes 0, -1210 / 1024 is about -1.18 and becomes -1. The
// case -1 to -1 guards against plain integer division, which would truncate to 0.
TEST_F(MySceneManagerTest, GridConversionsRoundTowardsTheirSide) {
  EXPECT_EQ(MySceneManager::BuildingFloatToCorCeil(-790, 1024), 0);
  EXPECT_EQ(MySceneManager::BuildingFloatToCorCeil(-1210, 1024), -1);
  EXPECT_EQ(MySceneManager::BuildingFloatToCorCeil(1024, 1024), 1);
  EXPECT_EQ(MySceneManager::BuildingFloatToCorFloor(-1, 1024), -1);
  EXPECT_EQ(MySceneManager::BuildingFloatToCorFloor(1023, 1024), 0);
  EXPECT_EQ(MySceneManager::BuildingCorToFloat(-2, 3, 1024), (Vector2{-2048, 3072}));
}

// ---------------------------------------------------------------------------------------------
// Pickups

TEST_F(MySceneManagerTest, ExperienceRuleSwitchesJustAfterTenMinutes) {
  struct Case {
    float time;
    int draw;
    std::vector<std::string> names;
  };
  // A draw of 99 would drop the point under the later rule, so the first case passes only if that
  // rule does not yet apply at 600 s. The kept point carries 7 × 3 = 21.
  const Case cases[] = {
      {600.0f, 99, {"ExpPoint#E=7"}},    // exactly 600 s: the first ten minutes, no draw
      {600.25f, 33, {"ExpPoint#E=21"}},  // kept, three times as much
      {600.25f, 34, {}},                 // dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " draw " + std::to_string(c.draw));
    scene->expPoints.clear();
    TimeManager::time = c.time;
    // Seeds the generator so that its first draw from this range is the wanted one. Nothing that
    // draws may come between this line and CreateAExpPoint, or the seeded value is used up.
    ASSERT_TRUE(SeedForFirstDraw(0, 100, c.draw));
    scene->CreateAExpPoint({10, 20}, 7);
    EXPECT_EQ(Names(scene->expPoints), c.names);
    for (const auto& point : scene->expPoints) {
      EXPECT_EQ(point->rect.anchoredPosition, (Vector2{10, 20}));
      EXPECT_EQ(point->parent(), map->groud.get());
    }
  }
}

TEST_F(MySceneManagerTest, ExperiencePointsAndDropItemsGoAfterSixtySecondsAndLeaveTheirLists) {
  scene->CreateAExpPoint({0, 0}, 1);
  scene->CreateADropItem({0, 0}, DropItemType::Healthy);
  scene->CreateAChest({0, 0});
  // References are held rather than raw pointers because they can still be asked for validity
  // after the object is destroyed.
  engine::Ref<GameObject> point = scene->expPoints.at(0);
  engine::Ref<GameObject> item = scene->dropItems.at(0);

  while (TimeManager::time < 60.0f) Steps(1);
  // Exact comparison works because a step is a quarter second, which a float holds without
  // rounding. It pins the limit: at 60 s itself the objects must still be there.
  ASSERT_EQ(TimeManager::time, 60.0f);
  EXPECT_TRUE(point.IsValid());
  EXPECT_EQ(scene->expPoints.size(), 1u);
  Steps(1);  // the lifetime ends in the first frame past 60 s
  EXPECT_FALSE(point.IsValid());
  EXPECT_FALSE(item.IsValid());
  EXPECT_TRUE(scene->expPoints.empty());
  EXPECT_TRUE(scene->dropItems.empty());
  EXPECT_EQ(scene->chests.size(), 1u);  // chests stay
}

TEST_F(MySceneManagerTest, DropItemsNameTheirKindAndShowItsIcon) {
  struct Case {
    DropItemType type;
    const char* name;
    const char* icon;
    const char* log;
  };
  const Case cases[] = {
      {DropItemType::Healthy, "DropItem_1", "Item/icon", "掉落道具：Healthy"},
      {DropItemType::Gold, "DropItem_2", "Item/icon_gold", "掉落道具：Gold"},
      {DropItemType::MagnentBuff, "DropItem_3", "Item/icon_MagnentBuff", "掉落道具：MagnentBuff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture capture;
    scene->CreateADropItem({5, 5}, c.type);
    GameObject* item = scene->dropItems.back().get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, c.name);
    EXPECT_TRUE(capture.Contains(c.log));
    // Checks all three icons, so a leftover icon of another kind fails as surely as a missing one
    // of its own.
    for (const char* icon : {"Item/icon", "Item/icon_gold", "Item/icon_MagnentBuff"})
      EXPECT_EQ(Active(item, icon), std::string(icon) == c.icon) << icon;
  }

  // A random kind is one of the three, never none.
  std::set<std::string> drawn;
  // If the three kinds are equally likely, 60 draws miss one of them with a chance of about 3 ×
  // (2/3)^60, below one in a billion, so the set comparison is stable without a seed.
  for (int i = 0; i < 60; ++i) {
    scene->CreateADropItem({0, 0}, DropItemType::none);
    drawn.insert(scene->dropItems.back()->name);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"DropItem_1", "DropItem_2", "DropItem_3"}));
}

// The limit holds per axis, so coins fall in a square and a corner coin may be about 85 units away
// from the centre.
TEST_F(MySceneManagerTest, SixCoinsLandWithinSixtyUnitsOnEachAxis) {
  const Vector2 at{300, -200};
  scene->CreateAPieceCoin(at, 6);
  ASSERT_EQ(scene->dropItems.size(), 6u);
  std::set<float> xs;
  for (const auto& coin : scene->dropItems) {
    EXPECT_EQ(coin->name, "DropItem_2");
    const Vector2 p = coin->rect.anchoredPosition;
    EXPECT_LE(std::abs(p.x - at.x), 60.0f);
    EXPECT_LE(std::abs(p.y - at.y), 60.0f);
    xs.insert(p.x);
  }
  EXPECT_GT(xs.size(), 1u);  // scattered, not stacked
}

TEST_F(MySceneManagerTest, ChestTypeNamesTheChestAndPicksItsIcon) {
  // A gold chest (0) shows only "icon1", a normal chest (1) only "icon2"; both kinds come up.
  std::set<std::string> names;
  // The kind is drawn at random, so each chest is checked against the kind its own name reports,
  // and the names are collected to show that both occur.
  for (int i = 0; i < 30; ++i) {
    scene->CreateAChest({40, 50});
    GameObject* chest = scene->chests.back().get();
    ASSERT_NE(chest, nullptr);
    names.insert(chest->name);
    const bool normal = chest->name == "Chest_1";
    ASSERT_TRUE(normal || chest->name == "Chest_0") << chest->name;
    EXPECT_EQ(Active(chest, "icon1"), !normal);
    EXPECT_EQ(Active(chest, "icon2"), normal);
    EXPECT_EQ(chest->rect.anchoredPosition, (Vector2{40, 50}));
  }
  EXPECT_EQ(names, (std::set<std::string>{"Chest_0", "Chest_1"}));
  EXPECT_EQ(scene->chests.size(), 30u);
}

TEST_F(MySceneManagerTest, RebirthSignIsReplacedAndRemoved) {
  scene->CreateARebirthSign({1, 2});
  engine::Ref<GameObject> first = scene->RebirthSign;
  ASSERT_TRUE(first.IsValid());
  scene->CreateARebirthSign({3, 4});
  EXPECT_FALSE(first.IsValid());  // no stray sign left behind
  ASSERT_TRUE(scene->RebirthSign.IsValid());
  EXPECT_EQ(scene->RebirthSign->rect.anchoredPosition, (Vector2{3, 4}));
  // Keeps a second reference, so the test sees the object itself go and not just the scene's field
  // being emptied.
  engine::Ref<GameObject> second = scene->RebirthSign;
  scene->RemoveRebirthSign();
  EXPECT_FALSE(second.IsValid());
  scene->RemoveRebirthSign();  // nothing left: no effect
  EXPECT_FALSE(scene->RebirthSign.IsValid());
}

// ---------------------------------------------------------------------------------------------
// Monster queries, camera, level

TEST_F(MySceneManagerTest, RandomNearlyMonsterOnlyFromStrictlyInsideTheDistance) {
  EXPECT_EQ(scene->FindARandomNearlyMonster(300, true), nullptr);  // no hero, no monsters
  ASSERT_NE(PlaceHero(), nullptr);
  EXPECT_EQ(scene->FindARandomNearlyMonster(300, true), nullptr);  // no monsters

  Monster* atEdge = PlaceMonster({300, 0});
  Monster* far = PlaceMonster({0, -400});
  ASSERT_TRUE(atEdge && far);
  // With false, nothing strictly inside the distance means null. With true, the choice falls back
  // to the monsters further away, as the draws below show.
  EXPECT_EQ(scene->FindARandomNearlyMonster(300, false), nullptr);
  std::set<Monster*> picked;
  for (int i = 0; i < 40; ++i) picked.insert(scene->FindARandomNearlyMonster(300, true));
  EXPECT_EQ(picked, (std::set<Monster*>{atEdge, far}));

  Monster* inside = PlaceMonster({0, 299});
  // One monster at 299 is enough to switch the fallback off, so the two outer ones are no longer
  // drawn.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(scene->FindARandomNearlyMonster(300, true), inside);

  // The monster at distance 400 is left out because this limit is strict too. The result follows
  // the order of placement, not distance: 300 comes before 299.
  EXPECT_EQ(scene->FindNearlyMonster({0, 0}, 400), (std::vector<Monster*>{atEdge, inside}));
  EXPECT_EQ(scene->FindNearlyMonster({0, -350}, 60), (std::vector<Monster*>{far}));
}

TEST_F(MySceneManagerTest, CameraFollowsTheHeroEveryFrameAlsoWhilePaused) {
  dispeller::Charactor* hero = PlaceHero({100, -250});
  ASSERT_NE(hero, nullptr);
  engine::Camera* camera = scene->uiCamera.get();
  ASSERT_NE(camera, nullptr);
  Steps(1);
  EXPECT_EQ(camera->position(), (Vector2{100, -250}));
  TimeManager::Instance().Pause();
  // Moves the hero directly, so the camera has something to follow while the game clock stands
  // still.
  hero->gameObject()->rect.anchoredPosition = {-30, 40};
  Steps(1);
  EXPECT_EQ(camera->position(), (Vector2{-30, 40}));
}

TEST_F(MySceneManagerTest, TestKeysWorkOnlyInDevelopmentBuilds) {
  ASSERT_NE(PlaceHero(), nullptr);
  // Holds the key for one frame and releases it for another, so the next press of any key starts
  // from a released state.
  auto press = [](const char* key) {
    engine::Input::PushKey(key, true);
    Steps(1);
    engine::Input::PushKey(key, false);
    Steps(1);
  };
  press("Keypad 3");
  press("B");
  EXPECT_EQ(TimeManager::Instance().timeScale, 1.0f);
  EXPECT_EQ(dispeller::PlayerProperty::Instance().Level, 1);

  SetDevelopmentBuild(true);
  engine::LogCapture capture;
  press("Keypad 3");
  EXPECT_EQ(TimeManager::Instance().timeScale, 5.0f);
  press("Keypad 1");
  EXPECT_EQ(TimeManager::Instance().timeScale, 1.0f);
  press("B");
  EXPECT_EQ(dispeller::PlayerProperty::Instance().Level, 2);
  // Read after the level-up by B, so the difference below comes from the next two keys alone,
  // which together add 110.
  const int experience = dispeller::PlayerProperty::Instance().Experence;
  press(",");
  press("Keypad 6");
  EXPECT_EQ(dispeller::PlayerProperty::Instance().Experence, experience + 110);
  // N upgrades the Wipe through the roster: it joins at level 1, or the roster logs that no
  // slot of it is registered in this program.
  press("N");
  EXPECT_TRUE(dispeller::EquipmentManager::Instance().GetEquipmentLevel(
                  dispeller::EquipmentType::Wipe) == 1 ||
              capture.Contains("AddEquipment() 失败，类型不存在添加方法：Wipe"));
  press("M");
  EXPECT_TRUE(capture.Contains("进化技能：Wipe"));
  // Restores the shared flag for later tests. EXPECT failures do not leave the function, so this
  // line is still reached after one.
  SetDevelopmentBuild(false);
}

TEST_F(MySceneManagerTest, LoadLevelPlacesTheHeroAndStartsTheSpawnersOnlyForTheRun) {
  TimeManager::DropInstance();  // the clock starts after the level loads, as at a chapter start
  TimeManager::Instance();
  engine::LogCapture capture;
  // Emptied first, so the later check proves that LoadLevel finds the map itself.
  scene->mapView = nullptr;
  scene->LoadLevel();
  dispeller::Charactor* hero = scene->charactor.get();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(scene->mapView.get(), map);
  EXPECT_EQ(hero->gameObject()->parent(), map->groud.get());
  EXPECT_EQ(hero->gameObject()->rect.anchoredPosition, (Vector2{0, 0}));
  EXPECT_EQ(hero->RebirthChance, dispeller::PlayerProperty::Instance().Rebirth());
  EXPECT_EQ(hero->ADRebirthChance, 1);
  EXPECT_TRUE(dispeller::MonsterGenerate::Instance().autoGenerateMonster);
  // The spawner is switched on but the clock has not started, so nothing has been counted yet.
  EXPECT_EQ(dispeller::GamingDataManager::Instance().MonsterCont(), 0);

  TimeManager::Instance().StartUpdate();
  Steps(1);  // the first pass of the lane Create
  EXPECT_EQ(BuildingLines(capture),
            (std::vector<std::string>{"生成了一个建筑： 0, -1", "生成了一个建筑： 0, 1"}));
  Steps(3);  // 1 s of game time: the first walking monster
  EXPECT_EQ(scene->monsters.size(), 1u);
  // The two buildings are standing by now, yet this count is 1: unlike the scene's monster_count,
  // it leaves buildings out.
  EXPECT_EQ(dispeller::GamingDataManager::Instance().MonsterCont(), 1);

  scene->OnGameEnd();
  EXPECT_FALSE(scene->charactor.IsValid());
  EXPECT_TRUE(scene->monsters.empty() && scene->buildings.empty() && scene->buildingInfos.empty());
  EXPECT_EQ(dispeller::GamingDataManager::Instance().MonsterCont(), 0);
}

}  // namespace
