/*
 * Checks a breakable building through its life: made with one of two pictures, broken by a skill's
 * hit, then replaced by one pickup while its debris plays. Hits go in through Attacked, and the
 * results are read from the manager's lists and from buildingInfos, whose entry stays behind as
 * destroyed after the building has left the list. The object itself outlives the break by 1.5 s,
 * so its removal is watched through a handle.
 */
#include "battlefield/building.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battlefield/building_factory.h"
#include "battlefield/monster_move.h"
#include "battlefield_scene_world.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/time.h"

using dispeller::Building;
using dispeller::BuildingFactory;
using dispeller::BuildingState;
using engine::GameObject;
using engine::Vector2;

namespace {

class BuildingTest : public BattlefieldSceneWorld {
 protected:
  /// The building at grid point (0, 1), made the way the grid makes it.
  Building* MakeBuilding() {
    // The new building is read back as the last entry of the manager's list; an empty list gives
    // null, which each caller asserts against.
    scene->CreateABuilding(0, 1);
    return scene->buildings.empty() ? nullptr : scene->buildings.back().get();
  }
  ProbeSkill* Skill() { return GameObject::Create("skill")->AddComponent<ProbeSkill>(); }
};

TEST_F(BuildingTest, ProductShowsOneOfTwoPicturesAndBindsItsParts) {
  std::set<std::string> shown;
  // The picture is drawn at random, so one making proves little; twenty give both icons the chance
  // to turn up, and the set below must hold both names.
  for (int i = 0; i < 20; ++i) {
    Building* building = BuildingFactory::Product("normal", {std::string("7")});
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->buildingKey, "normal");
    EXPECT_EQ(building->objKey, "7");
    GameObject* icon1 = building->gameObject()->FindChild("icon1");
    GameObject* icon2 = building->gameObject()->FindChild("icon2");
    ASSERT_TRUE(icon1 && icon2);
    ASSERT_NE(icon1->activeSelf(), icon2->activeSelf());
    GameObject* visible = icon1->activeSelf() ? icon1 : icon2;
    shown.insert(visible->name);
    ASSERT_TRUE(building->image.IsValid());
    EXPECT_EQ(building->image->gameObject(), visible);
    EXPECT_EQ(building->ImagePos, visible->rect.anchoredPosition);
    ASSERT_TRUE(building->shadow.IsValid());
    EXPECT_EQ(building->shadow->gameObject()->name, "shadow");
    EXPECT_NE(building->gameObject()->GetComponent<dispeller::MonsterMove>(), nullptr);
    EXPECT_EQ(building->GetMaterialRadius(), 50.0f);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"icon1", "icon2"}));
}

TEST_F(BuildingTest, OnlyAFiredSkillBreaksIt) {
  Building* building = MakeBuilding();
  ASSERT_NE(building, nullptr);
  GameObject* other = GameObject::Create("not a skill");
  auto* plainComponent = other->AddComponent<engine::Camera>();
  building->Attacked(nullptr, 10);
  building->Attacked(plainComponent, 10);
  EXPECT_FALSE(building->isDeadly);
  EXPECT_EQ(scene->buildings.size(), 1u);
  EXPECT_TRUE(scene->dropItems.empty() && scene->chests.empty());

  building->Attacked(Skill(), 0);  // whatever the damage
  EXPECT_TRUE(building->isDeadly);
  EXPECT_TRUE(scene->buildings.empty());
  EXPECT_EQ(scene->buildingInfos.at(building->objKey).state, BuildingState::destroyed);
  EXPECT_EQ(scene->dropItems.size() + scene->chests.size(), 1u);

  // The object is still there for its debris, so a late hit can reach it; a second break would
  // raise the total from 1 to 2.
  building->Attacked(Skill(), 0);  // a broken building takes no further hits
  EXPECT_EQ(scene->dropItems.size() + scene->chests.size(), 1u);
}

TEST_F(BuildingTest, DeathHidesItPlaysTheDebrisAndRemovesItAfterOneAndAHalfSeconds) {
  Building* building = MakeBuilding();
  ASSERT_NE(building, nullptr);
  engine::Ref<GameObject> object = building->gameObject()->ref();
  GameObject* death = object->FindChild("death");
  ASSERT_NE(death, nullptr);
  EXPECT_FALSE(death->activeSelf());

  const double brokenAt = engine::Time::time;
  building->Attacked(Skill(), 0);
  EXPECT_FALSE(building->image->gameObject()->activeSelf());
  EXPECT_FALSE(building->shadow->gameObject()->activeSelf());
  EXPECT_TRUE(death->activeSelf());
  auto* particles = death->GetChild(0)->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE(particles->isPlaying());

  while (object.IsValid() && engine::Time::time - brokenAt < 3) Steps(1);
  EXPECT_FALSE(object.IsValid());
  EXPECT_GE(engine::Time::time - brokenAt, 1.5);
  // With frames of 0.25 s the removal may be seen up to one frame late, so the window is 1.5 to
  // 1.75 s; the loop gives up after 3 s if the object never goes.
  EXPECT_LT(engine::Time::time - brokenAt, 1.5 + kStep + 1e-9);
}

TEST_F(BuildingTest, OneBreakInFiveLeavesAChestTheOthersADropItem) {
  for (int draw = 0; draw < 5; ++draw) {
    SCOPED_TRACE(draw);
    // Each round starts from an emptied battlefield, because the checks below count the pickups
    // and read index 0.
    scene->OnGameEnd();
    Building* building = MakeBuilding();
    ASSERT_NE(building, nullptr);
    const Vector2 at = building->GetCenterPosition();
    // The drop draw is the first draw of the break.
    ASSERT_TRUE(SeedForFirstDraw(0, 5, draw));
    // Seeding comes after the building is made, since choosing its picture draws a random number
    // too. Draw 0 must give the chest, 1 to 4 a drop item.
    building->Attacked(Skill(), 0);
    const bool chest = draw == 0;
    ASSERT_EQ(scene->chests.size(), chest ? 1u : 0u);
    ASSERT_EQ(scene->dropItems.size(), chest ? 0u : 1u);
    GameObject* drop = chest ? scene->chests[0].get() : scene->dropItems[0].get();
    EXPECT_EQ(drop->rect.anchoredPosition, at);
    EXPECT_NE(drop->name, "DropItem_0");  // a random kind, never none
  }
}

TEST_F(BuildingTest, DisposeWithDestroyRemovesTheObjectAtOnceWithoutLoot) {
  Building* building = MakeBuilding();
  ASSERT_NE(building, nullptr);
  engine::Ref<GameObject> object = building->gameObject()->ref();
  // The key is copied first because the building is gone after Dispose. Called directly, Dispose
  // skips the debris time and the loot but does the same bookkeeping as a break.
  const std::string key = building->objKey;
  building->Dispose();
  EXPECT_FALSE(object.IsValid());
  EXPECT_TRUE(scene->buildings.empty());
  EXPECT_EQ(scene->buildingInfos.at(key).state, BuildingState::destroyed);
  EXPECT_TRUE(scene->dropItems.empty() && scene->chests.empty());
}

}  // namespace
