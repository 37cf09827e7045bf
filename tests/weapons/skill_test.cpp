/*
 * Runs skills inside a battlefield scene and checks their effective values, placement, contact
 * test, target scan, hit locks and disposal. MakeSkill creates an object, adds the skill component
 * and initialises it with its values, and Steps then advances game time by a quarter of a second
 * per step. The hero's statistics come from the fixture's `bonus` map through a callback, so a
 * test sets them there. Some values are fixed when the skill is made and others are worked out on
 * each call, which makes the order of setting bonuses and making the skill matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/attack_target.h"
#include "battlefield/battlefield_scene_world.h"
#include "battlefield/building.h"
#include "battlefield/screen_projection.h"
#include "platform/engine/rect_transform.h"
#include "weapons/skill_prop.h"

namespace {

using dispeller::IAttackTarget;
using dispeller::PlayerProperty;
using dispeller::Skill;
using dispeller::SkillProp;
using engine::GameObject;
using engine::Vector2;

/// A fired skill that only places itself, as most weapons do at `Send`.
struct PlacingSkill : dispeller::Skill {
  void Send(dispeller::Unit* sponsor) override { PlaceAtSponsor(sponsor); }
};

/// A target of a given radius at a given point.
struct PointTarget : IAttackTarget {
  PointTarget(Vector2 at, float radius) : at(at), radius(radius) {}
  // `gone` takes away only the transform. Position and radius still answer, so a contact test can
  // fail for this reason alone.
  engine::RectTransform* GetUiTransform() override { return gone ? nullptr : &rect; }
  const std::string& GetObjKey() const override { return key; }
  float GetMaterialRadius() const override { return radius; }
  Vector2 GetCenterPosition() const override { return at; }
  void Attacked(engine::Component*, float) override {}
  Vector2 at;
  float radius;
  bool gone = false;
  std::string key = "7";
  engine::RectTransform rect;
};

class SkillTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    // The callback reads the map on each call, so changes made after a skill exists still count. A
    // name not yet in the map is inserted with 0, meaning no bonus.
    PlayerProperty::SetBonusSource([this](const std::string& name) { return bonus[name]; });
    // The run's data manager feeds the formulas the hero's statistics.
    dispeller::GamingDataManager::Instance();
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture and is stored outside it, so it must be removed
    // before the fixture is destroyed.
    PlayerProperty::SetBonusSource({});
    BattlefieldSceneWorld::TearDown();
  }

  // The default argument is evaluated on each call, so skills made without values do not share a
  // SkillProp. The returned pointer does not own the skill, which goes away with its object.
  template <class T = PlacingSkill>
  T* MakeSkill(std::shared_ptr<SkillProp> props = std::make_shared<SkillProp>(),
               const std::string& key = "1009") {
    T* skill = GameObject::Create("skill")->AddComponent<T>();
    skill->InitSkill(key, std::move(props));
    return skill;
  }

  std::map<std::string, float> bonus;
};

TEST_F(SkillTest, EffectiveValuesFollowTheWeaponAndTheHeroStatistics) {
  auto props = std::make_shared<SkillProp>();
  props->Damage_skill_base() = 10;
  props->Damage_skill_growth() = 5;
  props->Range_skill_base() = 100;
  props->Range_skill_growth() = 20;
  props->Duration_skill_base() = 3000;
  props->Duration_skill_growth() = 500;
  props->ShootSpeed_skill_base() = 600;
  props->ShootSpeed_skill_growth() = 100;
  props->BulletCount_skill_base() = 2;
  props->BulletCount_skill_growth() = 1;
  // Must be set before MakeSkill, because the shooting speed is taken at creation: 600 plus 50
  // percent is 900.
  bonus = {{"Range", 30}, {"Duration", 20}, {"ShootSpeed", 50}, {"Copy", 2}};
  Skill* skill = MakeSkill(props);

  // Halves round to the even neighbour: 16.5 → 16, 19.5 → 20.
  for (auto [extra, damage] : std::vector<std::pair<float, int>>{{0, 15}, {10, 16}, {30, 20}}) {
    // Damage is worked out on each call, so one skill serves all three rows: 10 + 5 = 15, then 15
    // * 1.1 = 16.5 and 15 * 1.3 = 19.5 before rounding.
    bonus["Damage"] = extra;
    EXPECT_EQ(skill->GetSingleDamage(), damage) << "ExtraDamage " << extra;
  }
  EXPECT_FLOAT_EQ(skill->GetRange(), 150);
  EXPECT_FLOAT_EQ(skill->GetRangeScale(), 1.5f);
  // 3000 + 500 ms plus 20 percent is 4200 ms, returned in seconds.
  EXPECT_FLOAT_EQ(skill->GetSkillDuration(), 4.2f);
  // The hero's bonus is a plain number here, not a percentage: 2 + 1 + 2.
  EXPECT_EQ(skill->GetBulletCount(), 5);
  // Taken at creation: the speed ignores its growth, the reach its growth and the hero's range.
  EXPECT_FLOAT_EQ(skill->Speed, 900);
  EXPECT_FLOAT_EQ(skill->Range, 100);
  EXPECT_EQ(skill->skillKey, "1009");
}

TEST_F(SkillTest, SendPlacesTheSkillAtTheHerosShootingCentre) {
  dispeller::Charactor* hero = PlaceHero({300, -200});
  ASSERT_NE(hero, nullptr);
  Skill* skill = MakeSkill();
  // Scale and rotation start away from their defaults, so the checks below prove that placing
  // resets them.
  skill->gameObject()->rect.localScale = {3, 3, 1};
  skill->gameObject()->rect.localEulerAngles = {0, 180, 45};
  skill->Send(hero);

  EXPECT_EQ(skill->Sponsor.get(), hero);
  EXPECT_EQ(skill->gameObject()->parent(), map->groud.get());
  EXPECT_EQ(skill->Position(), Vector2(300, -200) + hero->ShootCenterOffset);
  EXPECT_EQ(skill->gameObject()->rect.localScale.x, 1);
  EXPECT_EQ(skill->gameObject()->rect.localEulerAngles.z, 0);
  EXPECT_EQ(skill->gameObject()->rect.localEulerAngles.y, 0);
}

TEST_F(SkillTest, ContactReachesTheTargetRadiusPlusTheReach) {
  // Radius 20 plus reach 100 is exactly the distance of 120, and the limit itself counts as
  // contact. Half a unit more does not.
  PointTarget target({120, 0}, 20);
  EXPECT_TRUE(Skill::IsTouched(target, {0, 0}, 100));
  target.at = {120.5f, 0};
  EXPECT_FALSE(Skill::IsTouched(target, {0, 0}, 100));
  target.at = {0, -120};  // any direction
  EXPECT_TRUE(Skill::IsTouched(target, {0, 0}, 100));
  target.gone = true;
  // The distance is still 120, which touched a moment ago, so only the missing transform can make
  // this false.
  EXPECT_FALSE(Skill::IsTouched(target, {0, 0}, 100));
}

TEST_F(SkillTest, ScanListsMonstersInOrderThenBuildingsAndDropsTheGone) {
  dispeller::Monster* first = PlaceMonster({100, 0});
  dispeller::Monster* second = PlaceMonster({-100, 0});
  dispeller::Monster* third = PlaceMonster({0, 100});
  scene->CreateABuilding(0, 1);
  ASSERT_TRUE(first && second && third);
  ASSERT_EQ(scene->buildings.size(), 1u);
  // Taking out the middle monster shows that the scan skips it and keeps the order of the
  // remaining two.
  GameObject::Destroy(second->gameObject());

  std::vector<IAttackTarget*> targets{first};  // stale content is cleared
  Skill::ScanTargets(targets);
  std::vector<IAttackTarget*> expected{first, third, scene->buildings[0].get()};
  EXPECT_EQ(targets, expected);
}

TEST_F(SkillTest, HitLockHoldsForItsTimeOrForTheSkillsLife) {
  Skill* skill = MakeSkill();
  Skill::HitLock lock;
  EXPECT_FALSE(Skill::IsLocked(lock, "7"));
  skill->LockTarget(lock, "7", 0.5f);
  EXPECT_TRUE(Skill::IsLocked(lock, "7"));
  // After one step 0.25 s of the 0.5 s have passed. The next two steps bring it to 0.75 s, clear
  // of the exact limit.
  Steps(1);
  EXPECT_TRUE(Skill::IsLocked(lock, "7"));
  Steps(2);
  EXPECT_FALSE(Skill::IsLocked(lock, "7"));

  // A time of 0 sets no timed release, so the lock still holds after 20 steps, or 5 s.
  skill->LockTarget(lock, "8", 0);
  Steps(20);
  EXPECT_TRUE(Skill::IsLocked(lock, "8"));
}

TEST_F(SkillTest, DisposeEndsTheObjectAndItsEntries) {
  // The lock is a member of the skill here, so it dies with it while a timed release may still be
  // pending.
  struct LockingSkill : dispeller::Skill {
    void Send(dispeller::Unit*) override {}
    HitLock lastAttackTargets;
  };
  auto* skill = MakeSkill<LockingSkill>();
  // A release that comes due after the skill is gone must not touch its lock.
  skill->LockTarget(skill->lastAttackTargets, "7", 0.25f);
  engine::Ref<GameObject> object = skill->gameObject()->ref();
  // The keys are copied while the handles are valid, because the lookups at the end need them
  // after the handles have ended.
  const std::string check = skill->checkFunc.key();
  ASSERT_FALSE(check.empty());
  // A tick nobody holds any more still ends itself once its skill is gone.
  dispeller::ActiveHandle held = skill->JoinTick([] {});
  const std::string tick = held.key();
  held.Release();
  skill->Dispose();
  EXPECT_FALSE(object);
  EXPECT_FALSE(skill->checkFunc.IsValid());
  // 0.75 s, enough for the 0.25 s release to have come due and for the tick to notice that its
  // skill is gone.
  Steps(3);
  EXPECT_EQ(dispeller::ActiveManager::Instance()->GetActive(check), nullptr);
  EXPECT_EQ(dispeller::ActiveManager::Instance()->GetActive(tick), nullptr);
}

TEST_F(SkillTest, DisposeLaterKeepsTheObjectUntilTheDelay) {
  Skill* skill = MakeSkill();
  engine::Ref<GameObject> object = skill->gameObject()->ref();
  skill->DisposeLater(0.5f);
  // The regular check ends at once, although the object itself lives on until the delay has
  // passed.
  EXPECT_FALSE(skill->checkFunc.IsValid());
  Steps(1);
  EXPECT_TRUE(object);
  Steps(2);
  EXPECT_FALSE(object);
}

/// Map x at which a skill shows `screenX` pixels on the screen (the projection is linear).
float MapXForScreenX(Skill& skill, float screenX) {
  GameObject* object = skill.gameObject();
  object->rect.anchoredPosition = {0, 0};
  const float at0 = dispeller::MapObjectToScreen(object)->x;
  object->rect.anchoredPosition = {100, 0};
  const float at100 = dispeller::MapObjectToScreen(object)->x;
  // Inverts the line through the two samples. If x = 0 shows at 200 px and x = 100 at 250 px, then
  // -100 px needs x = -300 * 100 / 50 = -600. The object is left at x = 100, so the caller has to
  // place it afterwards.
  return (screenX - at0) * 100 / (at100 - at0);
}

TEST_F(SkillTest, LeavingTheScreenByMoreThanTheMarginDisposes) {
  struct Case {
    float beyondLeft;
    bool checking;
    bool disposed;
  };
  // The first two rows enclose the margin between 99 and 101 px. The third repeats the far
  // position with checking off, where the skill must stay.
  for (Case c : {Case{99, true, false}, Case{101, true, true}, Case{101, false, false}}) {
    PlacingSkill* skill = MakeSkill();
    // The skill has to be on the map before its screen position is measured, since the projection
    // depends on where the object hangs.
    map->PutOnMap(skill->gameObject(), {0, 0});
    skill->isCheckingOutScreen = c.checking;
    engine::Ref<GameObject> object = skill->gameObject()->ref();
    skill->gameObject()->rect.anchoredPosition = {MapXForScreenX(*skill, -c.beyondLeft), 0};
    Steps(1);
    EXPECT_EQ(!object, c.disposed) << c.beyondLeft << " px, checking " << c.checking;
    // A skill that survived its row is removed, so it does not linger into the next one.
    if (object) GameObject::Destroy(object.get());
  }
}

}  // namespace
