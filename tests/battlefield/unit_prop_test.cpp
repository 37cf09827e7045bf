#include "battlefield/unit_prop.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "battlefield/unit.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "support/test_world.h"

using dispeller::CharactorProp;
using dispeller::UnitProp;

namespace {

// A unit at `hp` of `maxHP`, built through the write rules as the game builds one.
UnitProp At(float hp, float maxHP) {
  UnitProp p;
  p.SetMaxHP(maxHP);
  p.SetHP(hp);
  return p;
}

}  // namespace

TEST(UnitProp, MaxHPWritesKeepMissingHitPointsAndLowerOnlyWhenAbove) {
  struct Case {
    float hp, maxHP, write, wantHP, wantMax;
  };
  const Case cases[] = {
      {80, 100, 120, 100, 120},  // rise: keeps the 20 missing
      {80, 100, 90, 80, 90},     // lower, hp already below: unchanged
      {80, 100, 70, 70, 70},     // lower below hp: hp follows
      {80, 100, 100, 80, 100},   // same maximum
      {0, 100, 150, 50, 150},    // a dead unit's hp rises with the maximum too
      {80, 100, -10, 0, 0},      // a maximum never goes negative
  };
  for (const Case& c : cases) {
    UnitProp p = At(c.hp, c.maxHP);
    p.SetMaxHP(c.write);
    EXPECT_FLOAT_EQ(p.HP(), c.wantHP) << c.hp << "/" << c.maxHP << " write " << c.write;
    EXPECT_FLOAT_EQ(p.MaxHP(), c.wantMax) << c.hp << "/" << c.maxHP << " write " << c.write;
  }

  UnitProp chain = At(80, 100);
  chain.SetMaxHP(120);
  chain.SetMaxHP(70);
  EXPECT_FLOAT_EQ(chain.HP(), 70);
}

TEST(UnitProp, HPWritesAreClampedAndNonFiniteWritesRefused) {
  struct Case {
    float write, want;
  };
  const Case cases[] = {{-5, 0}, {150, 100}, {42.5f, 42.5f}, {100, 100}, {0, 0}};
  for (const Case& c : cases) {
    UnitProp p = At(80, 100);
    p.SetHP(c.write);
    EXPECT_FLOAT_EQ(p.HP(), c.want) << c.write;
  }

  engine::LogCapture capture;
  UnitProp p = At(80, 100);
  p.SetHP(std::numeric_limits<float>::quiet_NaN());
  p.SetMaxHP(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(p.HP(), 80);
  EXPECT_FLOAT_EQ(p.MaxHP(), 100);
  EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST(UnitProp, PercentageOfMaxHPAppliesToTheBaseAndHeals) {
  UnitProp hero;
  hero.SetBaseMaxHP(100);  // creation: from 0 of 0 to full health
  EXPECT_FLOAT_EQ(hero.HP(), 100);
  EXPECT_FLOAT_EQ(hero.MaxHP(), 100);

  hero.SetHP(80);
  hero.SetMaxHPUp(50);
  EXPECT_FLOAT_EQ(hero.MaxHP(), 150);
  EXPECT_FLOAT_EQ(hero.HP(), 130);
  EXPECT_FLOAT_EQ(hero.MaxHPUp(), 50);

  // A level-up's base rise keeps the percentage: (1 + 50/100) × 105.
  hero.SetBaseMaxHP(105);
  EXPECT_FLOAT_EQ(hero.BaseMaxHP(), 105);
  EXPECT_FLOAT_EQ(hero.MaxHP(), 157.5f);
  EXPECT_FLOAT_EQ(hero.HP(), 137.5f);

  // Writing the same percentage again changes nothing.
  hero.SetMaxHPUp(50);
  EXPECT_FLOAT_EQ(hero.MaxHP(), 157.5f);
  EXPECT_FLOAT_EQ(hero.HP(), 137.5f);
}

TEST(UnitProp, MoveSpeedFollowsThePercentageButNeverGoesNegative) {
  struct Case {
    float up, want;
  };
  const Case cases[] = {{0, 200}, {50, 300}, {-50, 100}, {-100, 0}, {-150, 0}};
  for (const Case& c : cases) {
    UnitProp p;
    p.SetBaseMoveSpeed(200);
    p.SetMoveSpeedUp(c.up);
    EXPECT_FLOAT_EQ(p.MoveSpeed, c.want) << c.up;
    EXPECT_FLOAT_EQ(p.MoveSpeedUp(), c.up);
  }

  // A new base replaces the speed; the stored percentage waits for its next write.
  UnitProp p;
  p.SetBaseMoveSpeed(200);
  p.SetMoveSpeedUp(50);
  p.SetBaseMoveSpeed(100);
  EXPECT_FLOAT_EQ(p.MoveSpeed, 100);
  p.SetMoveSpeedUp(p.MoveSpeedUp());
  EXPECT_FLOAT_EQ(p.MoveSpeed, 150);
}

TEST(CharactorProp, HealAbilityIsBasePlusTheLastRise) {
  CharactorProp p;
  p.SetBaseHealAbility(3);
  EXPECT_FLOAT_EQ(p.HealAbility, 3);
  p.SetHealAbilityUp(2);
  EXPECT_FLOAT_EQ(p.HealAbility, 5);
  p.SetHealAbilityUp(4);  // replaces the earlier rise, does not add to it
  EXPECT_FLOAT_EQ(p.HealAbility, 7);
  p.SetBaseHealAbility(1);  // the stored rise is not applied until its next write
  EXPECT_FLOAT_EQ(p.HealAbility, 1);
  EXPECT_FLOAT_EQ(p.BaseHealAbility(), 1);
  EXPECT_FLOAT_EQ(p.HealAbilityUp(), 4);
}

namespace {

// The smallest concrete unit, carrying the hero's record type.
class ProbeUnit : public dispeller::Unit {
 public:
  CharactorProp& Props() override { return props; }
  const CharactorProp& Props() const override { return props; }
  void Init() override {}
  void InitInfo(const std::string&, const std::string&) override {}
  void Dead() override {}
  void LevelUp() override {}
  void Revive() override {}
  void Attacked(engine::Component*, float) override {}
  void Dispose() override {}

 private:
  CharactorProp props;
};

class UnitMoveTest : public TestWorld {
 protected:
  void TearDown() override {
    dispeller::TimeManager::deltaTime = 0;
    TestWorld::TearDown();
  }
};

}  // namespace

TEST_F(UnitMoveTest, MoveStepsTheUnitVectorBySpeedAndGameClockDelta) {
  auto* unit = engine::GameObject::Create("Unit")->AddComponent<ProbeUnit>();
  EXPECT_TRUE(unit->isDisposed);
  EXPECT_FALSE(unit->isDeadly);
  unit->Props().SetBaseMoveSpeed(100);
  unit->Props().LuckyValue = 3;  // the subclass sees its own record type
  dispeller::Unit& base = *unit;
  EXPECT_FLOAT_EQ(base.Props().MoveSpeed, 100);
  base.SetSize(120);
  EXPECT_FLOAT_EQ(unit->Props().Size, 120);

  struct Case {
    engine::Vector2 direction;
    float deltaTime;
    engine::Vector2 want;
  };
  const Case cases[] = {
      {{3, 4}, 0.25f, {15, 20}},  // unit vector, not the raw direction
      {{-30, 0}, 0.5f, {-50, 0}},
      {{3, 4}, 0, {0, 0}},      // paused clock: no step
      {{0, 0}, 0.25f, {0, 0}},  // no direction: no step
  };
  for (const Case& c : cases) {
    unit->rect().anchoredPosition = {0, 0};
    dispeller::TimeManager::deltaTime = c.deltaTime;
    base.Move(c.direction);
    EXPECT_NEAR(unit->rect().anchoredPosition.x, c.want.x, 1e-4f)
        << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(unit->rect().anchoredPosition.y, c.want.y, 1e-4f)
        << c.direction.x << "," << c.direction.y;
  }
}
