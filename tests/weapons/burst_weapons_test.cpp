#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "battlefield/projectile_motion.h"
#include "weapons/dart_skill.h"
#include "weapons/equipment.h"
#include "weapons/equipment_factory.h"
#include "weapons/flame_sword_evolution_skill.h"
#include "weapons/flame_sword_skill.h"
#include "weapons/skill_prop.h"
#include "weapons/weapon_families.h"

namespace {

using dispeller::DartSkill;
using dispeller::FlameSwordEvolutionSkill;
using dispeller::FlameSwordSkill;
using dispeller::Monster;
using dispeller::SkillProp;
using engine::GameObject;
using engine::Vector2;

class BurstWeaponsTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    dispeller::RegisterBurstWeapons();
    hero = PlaceHero({0, 0});
    ASSERT_NE(hero, nullptr);
  }

  /// Values of a burst: `count` projectiles of 1 hit point that stay at the cast point unless
  /// given a speed, reaching `range` beyond a target's radius.
  static std::shared_ptr<SkillProp> Values(int count, int range, int speed = 0) {
    auto props = std::make_shared<SkillProp>();
    props->Damage_skill_base() = 1;
    props->BulletCount_skill_base() = count;
    props->Range_skill_base() = range;
    props->ShootSpeed_skill_base() = speed;
    return props;
  }

  /// The fired skill of template "skill/" + `key`, created and sent as its slot does, with the
  /// random start angle 0.
  template <class T>
  T* Fire(const std::string& key, std::shared_ptr<SkillProp> props) {
    GameObject* object = engine::Instantiate("skill/" + key);
    if (!object) return nullptr;
    T* skill = object->GetComponent<T>();
    if (!skill) return nullptr;
    skill->InitSkill(key, std::move(props));
    if (!SeedForFirstDraw(0, 360, 0)) return nullptr;
    skill->Send(hero);
    return skill;
  }

  static float Lost(const Monster& monster) {
    return monster.Props().MaxHP() - monster.Props().HP();
  }

  /// Hit effects left on a monster.
  static int HitEffects(const Monster& monster) {
    int count = 0;
    for (int i = 0; i < monster.gameObject()->childCount(); ++i)
      count += monster.gameObject()->GetChild(i)->name == "HitPart";
    return count;
  }

  dispeller::Charactor* hero = nullptr;
};

TEST_F(BurstWeaponsTest, AnglesOfDartsFansAndRings) {
  struct Case {
    int count, index, angle;
  };
  for (Case c : {Case{3, 0, 10}, Case{3, 1, 130}, Case{3, 2, 250}, Case{7, 1, 61}})
    EXPECT_EQ(DartSkill::DartAngle(c.count, c.index, 10), c.angle) << c.count << "/" << c.index;
  struct Step {
    int count, fan, ring;
  };
  for (Step s : {Step{1, 75, 360}, Step{2, 37, 180}, Step{5, 15, 72}, Step{6, 14, 60},
                 Step{10, 12, 36}, Step{0, 0, 0}}) {
    EXPECT_EQ(FlameSwordSkill::FanStep(s.count), s.fan) << s.count;
    EXPECT_EQ(FlameSwordEvolutionSkill::RingStep(s.count), s.ring) << s.count;
  }
}

TEST_F(BurstWeaponsTest, SlotsAreRegisteredUnderTheirKeys) {
  struct Case {
    dispeller::EquipmentType type;
    bool evolved;
    const char* key;
  };
  for (Case c : {Case{dispeller::EquipmentType::FlameSword, false, "1009"},
                 Case{dispeller::EquipmentType::FlameSword, true, "1009s"},
                 Case{dispeller::EquipmentType::Dart, false, "1013"}}) {
    dispeller::Equipment* slot =
        dispeller::EquipmentFactory::Make(c.type, c.evolved, *hero->gameObject());
    ASSERT_NE(slot, nullptr) << c.key;
    EXPECT_EQ(slot->SkillKey, c.key);
  }
}

TEST_F(BurstWeaponsTest, FlameSwordThrowsAFanThatHitsEachTargetOnce) {
  Monster* monster = PlaceMonster({0, 150});
  ASSERT_NE(monster, nullptr);
  // Both fireballs touch the monster from the start: only the first may hit it.
  auto* sword = Fire<FlameSwordSkill>("1009", Values(2, 400, 100));
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->FireBalls.size(), 2u);
  EXPECT_EQ(sword->Position(), hero->ShootCenterOffset);
  auto* second = sword->FireBalls[1]->GetComponent<dispeller::SkillMovement>();
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->Direction.x, std::cos(37 * 3.14159265f / 180), 1e-4);

  Steps(1);
  EXPECT_EQ(Lost(*monster), 1);
  GameObject* first = sword->FireBalls[0].get();
  EXPECT_FALSE(first->FindChild("image")->activeSelf());
  EXPECT_EQ(first->GetComponent<dispeller::SkillMovement>()->movementKey.key(), "");
  GameObject* hitPart = monster->gameObject()->FindChild("HitPart");
  ASSERT_NE(hitPart, nullptr);
  EXPECT_TRUE(hitPart->activeSelf());
  EXPECT_TRUE(sword->FireBalls[1]->FindChild("image")->activeSelf());

  Steps(8);  // the spent fireball goes after 1.5 s; the other never hits the same monster
  EXPECT_EQ(Lost(*monster), 1);
  ASSERT_EQ(sword->FireBalls.size(), 1u);
  EXPECT_NE(sword->FireBalls[0].get(), first);
}

// Two fireballs that both touch two monsters: the first ball is spent on the first monster in
// the list, so within the same tick the second monster is left to the second ball.
TEST_F(BurstWeaponsTest, FireballSpentInATickHitsNothingElseInIt) {
  Monster* near = PlaceMonster({0, 150});
  Monster* beside = PlaceMonster({60, 150});
  ASSERT_NE(near, nullptr);
  ASSERT_NE(beside, nullptr);
  auto* sword = Fire<FlameSwordSkill>("1009", Values(2, 400, 100));
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->FireBalls.size(), 2u);

  Steps(1);
  EXPECT_EQ(Lost(*near), 1);
  EXPECT_EQ(Lost(*beside), 1);
  EXPECT_EQ(HitEffects(*near), 1);
  EXPECT_EQ(HitEffects(*beside), 1);
  for (const auto& ball : sword->FireBalls) EXPECT_FALSE(ball->FindChild("image")->activeSelf());
  Steps(4);  // spent balls hit nothing more
  EXPECT_EQ(Lost(*near) + Lost(*beside), 2);
}

TEST_F(BurstWeaponsTest, EvolvedFireballPiercesAndHitsATargetOncePerSecond) {
  Monster* monster = PlaceMonster({0, 150});
  ASSERT_NE(monster, nullptr);
  auto* sword = Fire<FlameSwordEvolutionSkill>("1009s", Values(4, 2000));
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->FireBalls.size(), 4u);
  auto* quarter = sword->FireBalls[1]->GetComponent<dispeller::SkillMovement>();
  EXPECT_NEAR(quarter->Direction.y, 1, 1e-4);  // a ring: 90 degrees apart

  Steps(1);
  EXPECT_EQ(Lost(*monster), 1);
  EXPECT_NE(monster->gameObject()->FindChild("HitPart"), nullptr);
  Steps(4);  // locked for 1 s; the release comes after this frame's hit test
  EXPECT_EQ(Lost(*monster), 1);
  Steps(1);
  EXPECT_EQ(Lost(*monster), 2);
  EXPECT_EQ(sword->FireBalls.size(), 4u);  // nothing was spent
  EXPECT_EQ(HitEffects(*monster), 2);
  Steps(2);  // each copy of the hit effect lasts 1.5 s
  EXPECT_EQ(HitEffects(*monster), 1);
}

TEST_F(BurstWeaponsTest, DartsLeavingTheScreenEndTheirTicksOneByOne) {
  Monster* monster = PlaceMonster({0, 100});
  ASSERT_NE(monster, nullptr);
  auto* dart = Fire<DartSkill>("1013", Values(3, 200));
  ASSERT_NE(dart, nullptr);
  ASSERT_EQ(dart->Darts.size(), 3u);
  // Two darts far beyond the screen in the same frame; the third stays at the cast point.
  for (int i = 0; i < 2; ++i) {
    GameObject* far = dart->Darts[i].get();
    far->GetComponent<dispeller::SkillMovement>()->RemoveMovement();
    far->rect.anchoredPosition = {5000, 0};
  }
  Steps(1);
  EXPECT_EQ(Lost(*monster), 0);
  EXPECT_FALSE(dart->Darts[0]->activeSelf());
  EXPECT_TRUE(dart->Darts[1]->activeSelf());
  Steps(1);
  EXPECT_EQ(Lost(*monster), 0);
  EXPECT_EQ(dart->Darts.size(), 2u);
  Steps(1);
  EXPECT_EQ(dart->Darts.size(), 1u);
  EXPECT_EQ(Lost(*monster), 1);
  Steps(3);  // locked for 1 s, then hit again by the same dart
  EXPECT_EQ(Lost(*monster), 1);
  Steps(2);
  EXPECT_EQ(Lost(*monster), 2);
}

TEST_F(BurstWeaponsTest, BurstEndsWhenItsCastPointLeavesTheScreen) {
  auto* dart = Fire<DartSkill>("1013", Values(3, 50));
  ASSERT_NE(dart, nullptr);
  std::vector<engine::Ref<GameObject>> darts = dart->Darts;
  engine::Ref<GameObject> burst = dart->gameObject()->ref();
  Steps(1);
  ASSERT_TRUE(burst);
  burst->rect.anchoredPosition = {8000, 0};
  Steps(1);
  EXPECT_FALSE(burst);
  for (const auto& one : darts) EXPECT_FALSE(one);
}

TEST_F(BurstWeaponsTest, BurstWithoutProjectilesEndsAtItsFirstTick) {
  for (const char* key : {"1009", "1013"}) {
    dispeller::Skill* skill =
        key == std::string("1013")
            ? static_cast<dispeller::Skill*>(Fire<DartSkill>(key, Values(0, 50)))
            : Fire<FlameSwordSkill>(key, Values(0, 50));
    ASSERT_NE(skill, nullptr) << key;
    engine::Ref<GameObject> burst = skill->gameObject()->ref();
    Steps(1);
    EXPECT_FALSE(burst) << key;
  }
}

}  // namespace
