/*
 * Checks the thunder, evolved thunder and poison weapons, which strike a spot on the ground. Most
 * tests place monsters or buildings first, because a shot picks its target or landing point when
 * it is fired, then advance a simulated clock and count the damage done and the objects still on
 * the map. Thunder shots hit an area shortly after being fired, while poison leaves a pool that
 * pulses until its duration is over. Exact times matter: a delayed action runs in the first step
 * that reaches its due time, so expected times round up to the step size. Objects expected to
 * vanish are watched through a Ref, which turns false once they are gone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battlefield/projectile_motion.h"
#include "frame/active_manager.h"
#include "platform/engine/particle_system.h"
#include "weapons/poison_skill.h"
#include "weapons/thunder_evolution_equipment.h"
#include "weapons/thunder_evolution_skill.h"
#include "weapons/thunder_skill.h"
#include "weapons/weapon_field_world.h"

namespace {

using dispeller::Building;
using dispeller::EquipmentType;
using dispeller::Monster;
using dispeller::PoisonSkill;
using dispeller::ThunderEvolutionEquipment;
using dispeller::ThunderEvolutionSkill;
using dispeller::ThunderSkill;
using engine::GameObject;
using engine::Vector2;

using GroundWeaponsTest = WeaponFieldWorld;

// The type and the evolved flag choose the slot together, so Thunder is made twice and must give a
// different key each time.
TEST_F(GroundWeaponsTest, SlotsAreRegisteredUnderTheirKeys) {
  struct Case {
    EquipmentType type;
    bool evolved;
    const char* key;
  };
  for (Case c :
       {Case{EquipmentType::Thunder, false, "1011"}, Case{EquipmentType::Thunder, true, "1011s"},
        Case{EquipmentType::Poison, false, "1014"}}) {
    dispeller::Equipment* slot =
        dispeller::EquipmentFactory::Make(c.type, c.evolved, *hero->gameObject());
    ASSERT_NE(slot, nullptr) << c.key;
    EXPECT_EQ(slot->SkillKey, c.key);
  }
}

// ---- Thunder ----

TEST_F(GroundWeaponsTest, ThunderStrikesTheTargetsPointAMomentLater) {
  // The only monster when the bolt is fired, so the choice of target is certain; the others are
  // placed afterwards.
  Monster* target = MonsterAt({300, 200}, 20);
  ASSERT_NE(target, nullptr);
  ThunderSkill* bolt = Fire<ThunderSkill>("1011", Values(80));
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->Position(), (Vector2{300, 200}));
  EXPECT_FALSE(bolt->isCheckingOutScreen);

  // Range 80 around the strike point: radius 20 + 80 reaches 100; a building's 50 + 80, 130.
  Monster* near = MonsterAt({399, 200}, 20);
  Monster* far = MonsterAt({300, 301}, 20);
  // 129 from the strike point, just inside 130, as the monsters at 99 and 101 lie on either side
  // of 100.
  Building* building = BuildingAt({300, 71});
  ASSERT_TRUE(near && far && building);
  // The target walks away before the strike lands.
  target->gameObject()->rect.anchoredPosition = {600, 200};

  // The strike uses the point stored at the shot: the target, now 300 away, is spared, and what
  // stands around the old spot is hit.
  Steps(1);
  EXPECT_EQ(Lost(*near), 1);
  EXPECT_EQ(Lost(*far), 0);
  EXPECT_EQ(Lost(*target), 0);
  EXPECT_TRUE(building->isDeadly);

  engine::Ref<GameObject> object = bolt->gameObject()->ref();
  // Seven steps reach 2.0 s, one short of the removal at 0.25 + 2 = 2.25 s.
  Steps(7);  // removed 2 s after the strike (at 0.25 s)
  ASSERT_TRUE(object);
  Steps(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(Lost(*near), 1);
}

// A building is no target for these weapons. Each skill must be marked destroyed during its own
// shot, with no step run, and must leave no entry in the scheduler's skill lane.
TEST_F(GroundWeaponsTest, GroundStrikesWithoutAnyMonsterEndAtOnce) {
  BuildingAt({100, 100});
  ThunderSkill* bolt = Fire<ThunderSkill>("1011", Values(80));
  ASSERT_NE(bolt, nullptr);
  EXPECT_TRUE(bolt->gameObject()->IsDestroyed());
  ThunderEvolutionSkill* storm = Fire<ThunderEvolutionSkill>("1011s", Values(80));
  ASSERT_NE(storm, nullptr);
  EXPECT_TRUE(storm->gameObject()->IsDestroyed());
  PoisonSkill* poison = Fire<PoisonSkill>("1014", Values(80, 2000));
  ASSERT_NE(poison, nullptr);
  EXPECT_TRUE(poison->gameObject()->IsDestroyed());
  EXPECT_EQ(dispeller::ActiveManager::Instance()->LaneCount(dispeller::ActiveType::Skill), 0u);
}

TEST_F(GroundWeaponsTest, EvolvedThunderVolleyDropsPairedBoltsInThreeColours) {
  MonsterAt({200, 0});
  auto* slot = dynamic_cast<ThunderEvolutionEquipment*>(
      dispeller::EquipmentFactory::Make(EquipmentType::Thunder, true, *hero->gameObject()));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->Equip(hero, 1));
  // Written after Equip, which loads the growth values for its level and could replace this one.
  slot->Props->BulletCount_skill_growth() = 2;  // projectile count 3

  // Counts the bolts now on the map by colour. A colour without bolts gets no entry, and an
  // unexpected one lands under "other", so comparing whole maps also catches surplus bolts.
  auto colours = [this] {
    std::map<std::string, int> count;
    for (ThunderEvolutionSkill* bolt : SkillsOnMap<ThunderEvolutionSkill>()) {
      const engine::Color c = bolt->color;
      std::string name = "other";
      if (c == ThunderEvolutionEquipment::kVolleyColor) name = "gold";
      if (c == ThunderEvolutionEquipment::kFollowUpColor) name = "violet";
      if (c == engine::Color(0x9F / 255.0f, 0xD8 / 255.0f, 1, 1)) name = "template";
      count[name] += 1;
    }
    return count;
  };
  ASSERT_TRUE(slot->ShootSkill());
  EXPECT_EQ(colours(), (std::map<std::string, int>{{"template", 1}}));
  engine::Ref<GameObject> first = slot->SkillObject()->ref();
  Frames(5, 0.04f);  // 0.2 s: both volley shots (0.08 s apart) have gone
  EXPECT_EQ(colours(), (std::map<std::string, int>{{"template", 1}, {"gold", 2}}));
  // The gold bolts fall at about 0.08 and 0.16 s, so their follow-ups are due near 0.58 and 0.66
  // s, on either side of this check. The first bolt gets none, or a violet one would already have
  // come at 0.5 s.
  Frames(10, 0.04f);  // 0.6 s: the first follow-up came 0.5 s after its gold bolt
  EXPECT_EQ(colours(), (std::map<std::string, int>{{"template", 1}, {"gold", 2}, {"violet", 1}}));
  Frames(5, 0.04f);
  EXPECT_EQ(colours(), (std::map<std::string, int>{{"template", 1}, {"gold", 2}, {"violet", 2}}));

  // Every bolt's particles carry its colour; the first is removed 3.5 s after it fell.
  for (ThunderEvolutionSkill* bolt : SkillsOnMap<ThunderEvolutionSkill>()) {
    GameObject* part = nullptr;
    // Inactive children of the same name are skipped, as only the part on show has to carry the
    // colour.
    for (const auto& child : bolt->gameObject()->children())
      if (child->name == "PartObj" && child->activeSelf()) part = child.get();
    ASSERT_NE(part, nullptr);
    auto* effect = part->GetChild(0)->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->startColor, bolt->color);
  }
  Frames(65, 0.04f);  // 3.4 s
  EXPECT_TRUE(first);
  Frames(5, 0.04f);  // 3.6 s
  EXPECT_FALSE(first);
}

TEST_F(GroundWeaponsTest, EvolvedThunderHitsItsAreaOnceAfterItsBoltShows) {
  Monster* target = MonsterAt({-300, 0}, 20);
  ThunderEvolutionSkill* storm = Fire<ThunderEvolutionSkill>("1011s", Values(80));
  ASSERT_NE(storm, nullptr);
  EXPECT_EQ(storm->Position(), (Vector2{-300, 0}));
  Frames(1, 0.125f);  // the bolt shows in the first pass; the hit comes 0.15 s after it
  EXPECT_EQ(Lost(*target), 0);
  // At 0.25 s the hit is still ahead: shown at 0.125 s, the bolt strikes at 0.275 s, which the
  // third frame reaches at 0.375 s.
  Frames(1, 0.125f);
  EXPECT_EQ(Lost(*target), 0);
  Frames(1, 0.125f);
  EXPECT_EQ(Lost(*target), 1);
  Frames(1, 0.125f);  // 0.5 s
  Steps(11);          // 3.25 s
  EXPECT_EQ(Lost(*target), 1);
  engine::Ref<GameObject> object = storm->gameObject()->ref();
  Steps(1);
  EXPECT_FALSE(object);
}

// ---- Poison ----

TEST_F(GroundWeaponsTest, PoisonLandsOnItsTargetAtMost500Away) {
  struct Case {
    Vector2 target, landing;
  };
  // Points up to 500 away are kept, including (300, 400) at exactly 500. Farther ones are pulled
  // in along the same line: (600, 800) is 1000 away, so it is halved to (300, 400).
  for (Case c : {Case{{300, 0}, {300, 0}}, Case{{800, 0}, {500, 0}}, Case{{0, -800}, {0, -500}},
                 Case{{300, 400}, {300, 400}}, Case{{600, 800}, {300, 400}}})
    EXPECT_EQ(PoisonSkill::LandingPoint({0, 0}, c.target), c.landing)
        << c.target.x << " " << c.target.y;

  // Level with the shoot centre, so the shortened throw changes only x, from 800 to 500.
  Monster* monster = MonsterAt({800, 50});
  ASSERT_NE(monster, nullptr);
  PoisonSkill* poison = Fire<PoisonSkill>("1014", Values(100, 2000, 1, 400));
  ASSERT_NE(poison, nullptr);
  auto* motion = poison->gameObject()->GetComponent<dispeller::SkillMovement>();
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->MovementType, dispeller::SkillMovementType::ToPointParabola);
  EXPECT_EQ(motion->TargetPoint, (Vector2{500, 50}));
  EXPECT_FLOAT_EQ(motion->BaseMoveSpeed, 400);
}

TEST_F(GroundWeaponsTest, PoolPulsesEveryFourTenthsForItsDurationAndSparesBuildings) {
  Monster* target = MonsterAt({200, 50});
  PoisonSkill* poison = Fire<PoisonSkill>("1014", Values(100, 2000));
  ASSERT_NE(poison, nullptr);
  // Land where it stands: the pool is at the shoot centre.
  poison->Splash();
  ASSERT_TRUE(poison->isWorking);
  EXPECT_FALSE(poison->Img_Bottle->activeSelf());
  for (const auto& pool : poison->particles) EXPECT_TRUE(pool->activeSelf());
  const Vector2 pool = poison->Position();
  // Exactly at the range of 100, which still counts; the next monster, half a unit farther out,
  // must stay unhurt.
  Monster* edge = MonsterAt(pool + Vector2{0, 100});
  Monster* beyond = MonsterAt(pool + Vector2{-100.5f, 0});
  Building* building = BuildingAt(pool);
  ASSERT_TRUE(target && edge && beyond && building);

  Steps(1);  // 0.25 s
  EXPECT_EQ(Lost(*edge), 0);
  Steps(1);  // 0.5 s: the pulse due at 0.4 s
  EXPECT_EQ(Lost(*edge), 1);
  // Pulses keep to multiples of 0.4 s instead of counting from the late step that ran the last
  // one: 0.8, 1.2 and 1.6 s round up to 1.0, 1.25 and 1.75 s.
  Steps(6);  // 2.0 s: pulses at 1.0, 1.25 and 1.75 s; the one due at 2.0 s never comes
  EXPECT_EQ(Lost(*edge), 4);
  EXPECT_EQ(Lost(*beyond), 0);
  EXPECT_EQ(Lost(*target), 0);
  EXPECT_FALSE(building->isDeadly);
  Steps(4);
  EXPECT_EQ(Lost(*edge), 4);

  engine::Ref<GameObject> object = poison->gameObject()->ref();
  // Reaches 3.75 s; the next step makes it 4.0 s, when the object goes.
  Steps(3);  // removed 2 s after it dried up at 2.0 s
  ASSERT_TRUE(object);
  Steps(1);
  EXPECT_FALSE(object);
}

TEST_F(GroundWeaponsTest, PoolScalesWithRangeAndIsDisposedOffScreen) {
  // The bonus is a percentage and must be in place before the shot: 100 raised by 50% gives range
  // 150, and the pool pictures grow by the same 1.5.
  SetBonus([](const std::string& stat) { return stat == "Range" ? 50.0f : 0.0f; });
  MonsterAt({200, 50});
  PoisonSkill* poison = Fire<PoisonSkill>("1014", Values(100, 2000));
  ASSERT_NE(poison, nullptr);
  EXPECT_FLOAT_EQ(poison->Range, 150);
  for (const auto& pool : poison->particles) {
    EXPECT_FLOAT_EQ(pool->rect.localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(pool->GetComponent<engine::ParticleSystem>()->duration, 2);
  }
  poison->Splash();
  engine::Ref<GameObject> object = poison->gameObject()->ref();
  // Moved far off the map while the pool still has its 2 s to run, so only the screen check can
  // remove it within one step.
  object->rect.anchoredPosition = {9000, 0};
  Steps(1);
  EXPECT_FALSE(object);
}

}  // namespace
