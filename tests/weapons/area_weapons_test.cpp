#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battlefield/player_property.h"
#include "battlefield/projectile_motion.h"
#include "frame/time_manager.h"
#include "platform/engine/particle_system.h"
#include "weapons/death_book_evolution_skill.h"
#include "weapons/death_book_skill.h"
#include "weapons/garlic_equipment.h"
#include "weapons/garlic_skill.h"
#include "weapons/shield_skill.h"
#include "weapons/weapon_field_world.h"
#include "weapons/wipe_evolution_skill.h"
#include "weapons/wipe_skill.h"

namespace {

using dispeller::DeathBookEvolutionSkill;
using dispeller::DeathBookSkill;
using dispeller::EquipmentType;
using dispeller::GarlicSkill;
using dispeller::Monster;
using dispeller::PlayerProperty;
using dispeller::ShieldSkill;
using dispeller::WipeEvolutionSkill;
using dispeller::WipeSkill;
using engine::GameObject;
using engine::Vector2;

using AreaWeaponsTest = WeaponFieldWorld;

TEST_F(AreaWeaponsTest, SlotsAreRegisteredUnderTheirKeys) {
  struct Case {
    EquipmentType type;
    bool evolved;
    const char* key;
  };
  for (Case c :
       {Case{EquipmentType::Garlic, false, "1005"}, Case{EquipmentType::DeathBook, false, "1004"},
        Case{EquipmentType::DeathBook, true, "1004s"}, Case{EquipmentType::Wipe, false, "1006"},
        Case{EquipmentType::Wipe, true, "1006s"}, Case{EquipmentType::Shield, false, "1015"}}) {
    dispeller::Equipment* slot =
        dispeller::EquipmentFactory::Make(c.type, c.evolved, *hero->gameObject());
    ASSERT_NE(slot, nullptr) << c.key;
    EXPECT_EQ(slot->SkillKey, c.key);
  }
}

// ---- Wipe ----

TEST_F(AreaWeaponsTest, WipeHitsTheFacedSideWithinItsReachAndBand) {
  // Range 100, radius 41: reach 141 sideways, band 41 + 20 = 61 up and down, from the shoot
  // centre (0, 50).
  struct Case {
    bool faceLeft;
    int countGrowth;  // BulletCount growth on top of the base 1
    int copy;         // the hero's Copy
    Vector2 offset;   // target centre − shoot centre
    bool hit;
  };
  const Case cases[] = {
      {true, 0, 0, {-141, 0}, true}, {true, 0, 0, {-142, 0}, false},
      {true, 0, 0, {-50, 61}, true}, {true, 0, 0, {-50, -62}, false},
      {true, 0, 0, {50, 0}, false},  {false, 0, 0, {50, 0}, true},
      {false, 0, 0, {141, 0}, true}, {false, 0, 0, {-50, 0}, false},
      {true, 0, 0, {0, 10}, false},  {false, 0, 0, {0, 10}, false},
      {true, 1, 0, {50, 0}, true},   {true, 1, 0, {-50, 0}, true},
      {true, 0, 1, {50, 0}, false},  {false, 0, 1, {-50, 0}, false},
  };
  for (const Case& c : cases) {
    SetBonus([&c](const std::string& stat) { return stat == "Copy" ? float(c.copy) : 0.0f; });
    hero->FaceLeft = c.faceLeft;
    Monster* monster = MonsterAt(ShootCenter() + c.offset);
    ASSERT_NE(monster, nullptr);
    auto values = Values(100);
    values->BulletCount_skill_growth() = c.countGrowth;
    WipeSkill* wipe = Fire<WipeSkill>("1006", values);
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(Lost(*monster), c.hit ? 1 : 0)
        << "face left " << c.faceLeft << " growth " << c.countGrowth << " copy " << c.copy
        << " at (" << c.offset.x << ", " << c.offset.y << ")";
    EXPECT_EQ(wipe->LeftShown(), c.faceLeft || c.countGrowth > 0);
    EXPECT_EQ(wipe->RightShown(), !c.faceLeft || c.countGrowth > 0);
    wipe->Dispose();
    monster->Dispose();
  }
}

TEST_F(AreaWeaponsTest, WipeScalesItsSlashesFollowsTheHeroAndEndsAfterOneEngineSecond) {
  SetBonus([](const std::string& stat) { return stat == "Range" ? 50.0f : 0.0f; });
  hero->FaceLeft = false;
  WipeSkill* wipe = Fire<WipeSkill>("1006", Values(100));
  ASSERT_NE(wipe, nullptr);
  EXPECT_FLOAT_EQ(wipe->Range, 150);
  EXPECT_FLOAT_EQ(wipe->right->GetChild(0)->rect.localScale.x, 1.5f);
  engine::Ref<GameObject> object = wipe->gameObject()->ref();

  hero->gameObject()->rect.anchoredPosition = {300, -40};
  Steps(1);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->rect.anchoredPosition, (Vector2{300, 10}));
  // The game pauses: the sweep still goes on engine time.
  dispeller::TimeManager::Instance().Pause();
  Steps(3);
  ASSERT_TRUE(object);
  Steps(2);
  EXPECT_FALSE(object);
}

TEST_F(AreaWeaponsTest, EvolvedWipeSendsOnlyTheShownHalfOutwards) {
  hero->FaceLeft = false;
  Monster* right = MonsterAt({500, 50});
  Monster* left = MonsterAt({-500, 50});
  Monster* near = MonsterAt({100, 50});
  WipeEvolutionSkill* wipe = Fire<WipeEvolutionSkill>("1006s", Values(100));
  ASSERT_NE(wipe, nullptr);
  EXPECT_EQ(Lost(*near), 1);  // the sweep at the cast point
  EXPECT_FALSE(wipe->LeftShown());

  // The right half travels 150 map units per frame; the band is 41 + 25 = 66 wide.
  Steps(3);  // x = 450: 50 short of the monster's centre
  EXPECT_EQ(Lost(*right), 1);
  EXPECT_EQ(Lost(*left), 0);
  EXPECT_EQ(Lost(*near), 1);  // behind the travelling half
  EXPECT_NEAR(wipe->right->rect.anchoredPosition.x, 450, 1e-3);

  // Not following the hero; gone after 2 game seconds.
  hero->gameObject()->rect.anchoredPosition = {0, 400};
  engine::Ref<GameObject> object = wipe->gameObject()->ref();
  Steps(5);  // 2.0 s
  ASSERT_TRUE(object);
  EXPECT_EQ(object->rect.anchoredPosition, (Vector2{0, 50}));
  Steps(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(Lost(*left), 0);
}

TEST_F(AreaWeaponsTest, EvolvedWipeHalvesHitInsideTheirOwnBand) {
  struct Case {
    bool leftHalf;
    float halfX, targetX, targetY;
    bool hit;
  };
  // Skill at y 50, radius 40, Range 100: w = 65.
  for (Case c : {Case{false, 300, 364, 50, true}, Case{false, 300, 365, 50, false},
                 Case{false, 300, 300, 50, false}, Case{false, 300, 299, 50, false},
                 Case{true, -300, -364, 50, true}, Case{true, -300, -299, 50, false},
                 Case{false, 300, 330, 115, true}, Case{false, 300, 330, 116, false}})
    EXPECT_EQ(
        WipeEvolutionSkill::HalfHits(c.leftHalf, c.halfX, 50, {c.targetX, c.targetY}, 40, 100),
        c.hit)
        << c.leftHalf << " " << c.halfX << " " << c.targetX << " " << c.targetY;
}

// A target whose height is not a number lies in no band: neither sweep hits it, whatever its
// sideways offset (the scans never list such a monster either).
TEST_F(AreaWeaponsTest, SweepsMissATargetAtNoDefinedHeight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {-50.0f, 50.0f}) {
    EXPECT_FALSE(WipeSkill::SweepHits({x, nan}, 40, 100, true, true)) << x;
    EXPECT_TRUE(WipeSkill::SweepHits({x, 0}, 40, 100, true, true)) << x;
  }
  EXPECT_FALSE(WipeEvolutionSkill::HalfHits(false, 300, 50, {330, nan}, 40, 100));
  EXPECT_FALSE(WipeEvolutionSkill::HalfHits(false, 300, nan, {330, 50}, 40, 100));
  EXPECT_TRUE(WipeEvolutionSkill::HalfHits(false, 300, 50, {330, 50}, 40, 100));
}

// ---- Death book ----

TEST_F(AreaWeaponsTest, BooksStartEvenlyRoundTheHeroAtRadius220) {
  struct Case {
    int count;
    std::vector<float> angles;
  };
  for (const Case& c :
       {Case{3, {0, 120, 240}}, Case{7, {0, 51, 102, 153, 204, 255, 306}}, Case{1, {0}}}) {
    DeathBookSkill* book = Fire<DeathBookSkill>("1004", Values(0, 3000, c.count));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->books.size(), c.angles.size()) << c.count;
    EXPECT_EQ(book->Position(), ShootCenter());
    for (size_t i = 0; i < c.angles.size(); ++i) {
      const float radians = c.angles[i] * 3.14159265f / 180;
      const Vector2 at = book->books[i]->rect.anchoredPosition;
      EXPECT_NEAR(at.x, 220 * std::cos(radians), 1e-2) << c.count << "/" << i;
      EXPECT_NEAR(at.y, 220 * std::sin(radians), 1e-2) << c.count << "/" << i;
    }
    book->Dispose();
  }
}

TEST_F(AreaWeaponsTest, BooksGrowAndShrinkAtBothEndsOfTheirLife) {
  struct Case {
    float elapsed, duration, scale;
  };
  for (Case c : {Case{0, 2, 0.5f}, Case{0.075f, 2, 0.75f}, Case{0.15f, 2, 1}, Case{1, 2, 1},
                 Case{1.925f, 2, 0.75f}, Case{2, 2, 0.5f}})
    EXPECT_FLOAT_EQ(DeathBookSkill::BookScale(c.elapsed, c.duration), c.scale) << c.elapsed;
}

TEST_F(AreaWeaponsTest, BooksCircleWithTheHeroAndEndAfterTheirDuration) {
  // 90 degrees per second, one second of life.
  DeathBookSkill* book = Fire<DeathBookSkill>("1004", Values(0, 1000, 1, 90));
  ASSERT_NE(book, nullptr);
  engine::Ref<GameObject> object = book->gameObject()->ref();
  hero->gameObject()->rect.anchoredPosition = {100, 0};
  Steps(2);  // 0.5 s: 45 degrees on
  ASSERT_TRUE(object);
  EXPECT_EQ(book->Position(), (Vector2{100, 50}));
  const Vector2 at = book->books[0]->rect.anchoredPosition;
  EXPECT_NEAR(at.x, 220 * std::cos(3.14159265f / 4), 1e-2);
  EXPECT_NEAR(at.y, 220 * std::sin(3.14159265f / 4), 1e-2);
  EXPECT_FLOAT_EQ(book->books[0]->rect.localScale.x, 1);
  Steps(2);  // 1.0 s: not yet past the duration
  ASSERT_TRUE(object);
  Steps(1);
  EXPECT_FALSE(object);
}

TEST_F(AreaWeaponsTest, ATargetTouchedByTwoBooksIsHitOnceAndAgainASecondLater) {
  // Seven standing books 51 degrees apart; a big target between the first two touches both.
  DeathBookSkill* book = Fire<DeathBookSkill>("1004", Values(0, 5000, 7));
  ASSERT_NE(book, nullptr);
  const Vector2 between = ShootCenter() + Vector2{180, 85};
  Monster* monster = MonsterAt(between, 100);
  ASSERT_NE(monster, nullptr);
  ASSERT_TRUE(dispeller::Skill::IsTouched(*monster, book->BookPosition(book->books[0].get()), 33));
  ASSERT_TRUE(dispeller::Skill::IsTouched(*monster, book->BookPosition(book->books[1].get()), 33));

  Steps(1);
  EXPECT_EQ(Lost(*monster), 1);
  Steps(4);  // the lock taken at 0.25 s is released at 1.25 s, after that frame's hit test
  EXPECT_EQ(Lost(*monster), 1);
  Steps(1);
  EXPECT_EQ(Lost(*monster), 2);
}

TEST_F(AreaWeaponsTest, EvolvedBookStrikesInTheRingBehindItsBook) {
  struct Case {
    float bookAngle;
    Vector2 target;  // relative to the fired skill
    bool hit;
  };
  // Target radius 20: the ring runs from 190 to 250 (both inclusive).
  const float d = 230 / std::sqrt(2.0f);
  for (Case c : {Case{90, {d, d}, true}, Case{90, {-d, d}, false}, Case{90, {0, 230}, false},
                 Case{45, {190, 0}, true}, Case{45, {189.5f, 0}, false}, Case{45, {250, 0}, true},
                 Case{45, {250.5f, 0}, false}, Case{450, {d, d}, true}, Case{810, {-d, d}, false},
                 Case{10, {d, -d}, true}, Case{-45, {d, d}, false}, Case{200, {-230, 0}, true}}) {
    const Vector2 center{30, -40};
    EXPECT_EQ(DeathBookEvolutionSkill::InSweptRing(center, c.bookAngle, center + c.target, 20),
              c.hit)
        << c.bookAngle << " (" << c.target.x << ", " << c.target.y << ")";
  }
  for (auto [angle, reduced] : {std::pair{190.0f, -170.0f}, std::pair{-180.0f, 180.0f},
                                std::pair{540.0f, 180.0f}, std::pair{-725.0f, -5.0f}})
    EXPECT_FLOAT_EQ(DeathBookEvolutionSkill::ReduceAngle(angle), reduced) << angle;
}

TEST_F(AreaWeaponsTest, EvolvedBookHitsAtMostEveryFifthOfASecondAndMarksTheTarget) {
  // One standing book at 0 degrees; the target 45 degrees behind it, 230 away.
  DeathBookEvolutionSkill* book = Fire<DeathBookEvolutionSkill>("1004s", Values(0, 5000, 1));
  ASSERT_NE(book, nullptr);
  const float radians = -45 * 3.14159265f / 180;
  Monster* monster =
      MonsterAt(ShootCenter() + Vector2{std::cos(radians), std::sin(radians)} * 230, 20);
  Monster* ahead =
      MonsterAt(ShootCenter() + Vector2{std::cos(-radians), std::sin(-radians)} * 230, 20);
  Steps(1);
  EXPECT_EQ(Lost(*monster), 1);
  EXPECT_NE(monster->gameObject()->FindChild("explPart"), nullptr);
  // Locked for 0.2 s; the release runs on lane LateDo, after that pass's hit test.
  Frames(1, 0.125f);
  Frames(1, 0.0625f);  // 0.1875 s after the hit
  EXPECT_EQ(Lost(*monster), 1);
  Frames(1, 0.0625f);  // 0.25 s: released at the end of this pass
  EXPECT_EQ(Lost(*monster), 1);
  Frames(1, 0.0625f);
  EXPECT_EQ(Lost(*monster), 2);
  EXPECT_EQ(Lost(*ahead), 0);
}

// ---- Garlic ----

TEST_F(AreaWeaponsTest, GarlicReachGrowsWithTheWeaponAndTheHerosRange) {
  SetBonus([](const std::string& stat) { return stat == "Range" ? 10.0f : 0.0f; });
  auto values = Values(60);
  values->Range_skill_growth() = 20;
  GarlicSkill* aura = Fire<GarlicSkill>("1005", values);
  ASSERT_NE(aura, nullptr);
  EXPECT_FLOAT_EQ(aura->Range, 78);
  EXPECT_FLOAT_EQ(aura->gameObject()->GetChild(0)->rect.localScale.x, 1.3f);
  Monster* inside = MonsterAt(ShootCenter() + Vector2{0, 41 + 78});
  Monster* outside = MonsterAt(ShootCenter() + Vector2{-(41 + 78.5f), 0});
  Steps(3);  // the first pulse comes once more than 0.5 s has passed
  EXPECT_EQ(Lost(*inside), 1);
  EXPECT_EQ(Lost(*outside), 0);
}

TEST_F(AreaWeaponsTest, GarlicPulsesEveryHalfSecondAndCatchesUpAfterALongFrame) {
  GarlicSkill* aura = Fire<GarlicSkill>("1005", Values(100));
  ASSERT_NE(aura, nullptr);
  Monster* monster = MonsterAt(ShootCenter() + Vector2{60, 0});
  Steps(2);  // 0.5 s: not more than half a second yet
  EXPECT_EQ(Lost(*monster), 0);
  Steps(1);
  EXPECT_EQ(Lost(*monster), 1);
  Steps(2);  // 1.25 s: the second pulse (due after 1.0 s)
  EXPECT_EQ(Lost(*monster), 2);

  Frames(1, 1.0f);  // 2.25 s: two pulses are due, one per tick
  EXPECT_EQ(Lost(*monster), 3);
  Frames(1, 0.0625f);
  EXPECT_EQ(Lost(*monster), 4);
  Frames(1, 0.0625f);
  EXPECT_EQ(Lost(*monster), 4);

  // The aura keeps up with the hero.
  hero->gameObject()->rect.anchoredPosition = {-200, 30};
  Steps(1);
  EXPECT_EQ(aura->Position(), (Vector2{-200, 80}));
}

TEST_F(AreaWeaponsTest, GarlicSlotRebuildsItsAuraOnLevelAndRangeChanges) {
  dispeller::Equipment* slot =
      dispeller::EquipmentFactory::Make(EquipmentType::Garlic, false, *hero->gameObject());
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->Equip(hero, 0));
  EXPECT_TRUE(slot->funcstr.key().empty());  // no cooldown cycle
  slot->LevelUp();
  EXPECT_EQ(slot->SkillObject(), nullptr);  // made in the next pass of lane Equipment
  Steps(1);
  engine::Ref<GameObject> first = slot->SkillObject() ? slot->SkillObject()->ref() : nullptr;
  ASSERT_TRUE(first);
  EXPECT_NE(first->GetComponent<GarlicSkill>(), nullptr);

  slot->LevelUp();
  EXPECT_FALSE(first);  // the old aura goes at once
  Steps(1);
  ASSERT_NE(slot->SkillObject(), nullptr);
  engine::Ref<GameObject> second = slot->SkillObject()->ref();

  // A rebuild that comes due while the hero lies dead makes nothing; the next one does.
  hero->isDeadly = true;
  slot->UpdateRange();
  Steps(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(slot->SkillObject(), nullptr);
  hero->isDeadly = false;
  slot->LateUpdateRange(2);
  Steps(7);
  EXPECT_EQ(slot->SkillObject(), nullptr);
  Steps(1);
  ASSERT_NE(slot->SkillObject(), nullptr);

  // A level-down replaces the aura at once; a rebuild still pending replaces it again, so
  // there is never more than one.
  slot->LevelUp();
  slot->LevelDown();
  Steps(1);
  EXPECT_EQ(SkillsOnMap<GarlicSkill>().size(), 1u);

  // Removing the slot takes the aura and any pending rebuild with it.
  engine::Ref<GameObject> third = slot->SkillObject()->ref();
  slot->UpdateRange();
  slot->Remove();
  Steps(2);
  EXPECT_FALSE(third);
  EXPECT_EQ(slot->SkillObject(), nullptr);
  EXPECT_FALSE(slot->isEquiped);
}

// ---- Shield ----

TEST_F(AreaWeaponsTest, ShieldAbsorbsUntilItBreaksThenFadesForTwoSeconds) {
  PlayerProperty& stats = PlayerProperty::Instance();
  auto values = Values(0, 5000);
  values->Damage_skill_base() = 40;
  values->Damage_skill_growth() = 10;
  ShieldSkill* shield = Fire<ShieldSkill>("1015", values);
  ASSERT_NE(shield, nullptr);
  EXPECT_FLOAT_EQ(stats.Shield, 50);
  ASSERT_EQ(shield->particles.size(), 2u);
  for (const auto& effect : shield->particles) {
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(effect->duration, 5);
    EXPECT_TRUE(effect->isPlaying());
  }

  // A hit of 60 from a monster far from the hero breaks it.
  Monster* monster = MonsterAt({2000, 0});
  monster->Props().Damage = 60;
  hero->Attacked(monster, 20);
  EXPECT_FLOAT_EQ(stats.Shield, 0);
  EXPECT_TRUE(shield->disposed);
  for (const auto& effect : shield->particles) EXPECT_FALSE(effect->isPlaying());

  engine::Ref<GameObject> object = shield->gameObject()->ref();
  hero->gameObject()->rect.anchoredPosition = {70, 0};
  Steps(4);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->rect.anchoredPosition, (Vector2{70, 50}));  // still on the hero
  Steps(4);
  EXPECT_FALSE(object);
  EXPECT_FLOAT_EQ(stats.Shield, 0);
}

TEST_F(AreaWeaponsTest, ShieldsAddUpAndAFadingShieldLeavesANewOneAlone) {
  PlayerProperty& stats = PlayerProperty::Instance();
  auto shortValues = Values(0, 1000);
  shortValues->Damage_skill_base() = 50;
  ShieldSkill* first = Fire<ShieldSkill>("1015", shortValues);
  auto longValues = Values(0, 10000);
  longValues->Damage_skill_base() = 30;
  ShieldSkill* second = Fire<ShieldSkill>("1015", longValues);
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(stats.Shield, 80);

  Steps(4);  // 1.0 s: the first shield's time is up; it takes away only its own 50
  EXPECT_TRUE(first->disposed);
  EXPECT_FLOAT_EQ(stats.Shield, 30);

  ShieldSkill* third = Fire<ShieldSkill>("1015", longValues);
  ASSERT_NE(third, nullptr);
  EXPECT_FLOAT_EQ(stats.Shield, 60);
  engine::Ref<GameObject> fading = first->gameObject()->ref();
  Steps(9);  // 3.25 s: the first shield's object went at 3.0 s
  EXPECT_FALSE(fading);
  EXPECT_FLOAT_EQ(stats.Shield, 60);
  EXPECT_FALSE(third->disposed);

  // A hit takes 45 off the pool; the second shield's ending takes away no more than is left.
  Monster* monster = MonsterAt({2000, 0});
  monster->Props().Damage = 45;
  hero->Attacked(monster, 20);
  EXPECT_FLOAT_EQ(stats.Shield, 15);
  second->Dispose();
  EXPECT_FLOAT_EQ(stats.Shield, 0);
}

TEST_F(AreaWeaponsTest, ShieldWhoseDurationReachesItsCooldownProtectsAfterEveryCast) {
  PlayerProperty& stats = PlayerProperty::Instance();
  dispeller::Equipment* slot =
      dispeller::EquipmentFactory::Make(EquipmentType::Shield, false, *hero->gameObject());
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->Equip(hero, 1));
  slot->Props->CD_skill_base() = 2000;
  slot->Props->Duration_skill_base() = 2000;
  // The old shield ends in the pass the next one is cast in, cycle after cycle.
  for (int step = 0; step < 12 && stats.Shield <= 0; ++step) Steps(1);
  ASSERT_GT(stats.Shield, 0) << "never cast";
  for (int step = 0; step < 40; ++step) {
    Steps(1);
    ASSERT_GT(stats.Shield, 0) << "unprotected at step " << step;
  }
}

}  // namespace
