#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "platform/engine/particle_system.h"
#include "weapons/axe_evolution_skill.h"
#include "weapons/axe_skill.h"
#include "weapons/bone_evolution_skill.h"
#include "weapons/bone_fragment_skill.h"
#include "weapons/bone_skill.h"
#include "weapons/boomerang_skill.h"
#include "weapons/equipment.h"
#include "weapons/equipment_factory.h"
#include "weapons/follow_magic_skill.h"
#include "weapons/frost_arrow_skill.h"
#include "weapons/knife_skill.h"
#include "weapons/my_resource_manager.h"
#include "weapons/shuttle_skill.h"
#include "weapons/skill_prop.h"
#include "weapons/weapon_families.h"

namespace {

using dispeller::Monster;
using dispeller::SkillMovement;
using dispeller::SkillProp;
using engine::GameObject;
using engine::Vector2;

/// Hit points of the test monsters: no test kills one by accident.
constexpr float kToughHP = 100000;
constexpr int kDamage = 10;

/// The battlefield with the projectile weapons registered, a hero at the origin and fired skills
/// made from their real templates. Frames step 1/32 s (an exact binary fraction).
class ProjectileWeaponsTest : public BattlefieldSceneWorld {
 protected:
  static constexpr float kDt = 1.0f / 32;

  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    dispeller::RegisterProjectileWeapons();
    GameObject::Create("MyResourceManager")->AddComponent<dispeller::MyResourceManager>();
    hero = PlaceHero({0, 0});
    ASSERT_NE(hero, nullptr);
    shootCenter = hero->gameObject()->rect.anchoredPosition + hero->ShootCenterOffset;
    engine::Random::InitState(7);
  }

  /// Values of a weapon: damage, base range, speed (map units per second), duration (ms).
  static std::shared_ptr<SkillProp> Values(float speed, int range = 0, int durationMs = 0) {
    auto props = std::make_shared<SkillProp>();
    props->Damage_skill_base() = kDamage;
    props->Range_skill_base() = range;
    props->ShootSpeed_skill_base() = static_cast<int>(speed);
    props->Duration_skill_base() = durationMs;
    return props;
  }

  /// Fires the template "skill/" + `key` from the hero, as a slot does.
  template <class T>
  T* Fire(const std::string& key, std::shared_ptr<SkillProp> props) {
    dispeller::Skill* skill = dispeller::MyResourceManager::Instance()->LoadSkillSync(key, props);
    auto* typed = dynamic_cast<T*>(skill);
    if (!typed) return nullptr;
    typed->Send(hero);
    return typed;
  }

  /// A standing monster with radius `radius`, many hit points and no walking.
  Monster* StillMonster(Vector2 at, float radius = 20) {
    Monster* monster = PlaceMonster(at);
    if (!monster) return nullptr;
    monster->Props().MaterialRadius = radius;
    monster->Props().SetMaxHP(kToughHP);
    monster->Props().SetHP(kToughHP);
    monster->StopMove();
    monster->Props().SetBaseMoveSpeed(0);
    return monster;
  }

  static int HitsOn(const Monster* monster) {
    return static_cast<int>(std::lround((kToughHP - monster->Props().HP()) / kDamage));
  }
  static void Run(int frames) { Frames(frames, kDt); }
  static SkillMovement* Motion(const dispeller::Skill* skill) {
    return skill->gameObject()->GetComponent<SkillMovement>();
  }
  static bool Gone(const engine::Ref<GameObject>& object) { return !object.IsValid(); }

  dispeller::Charactor* hero = nullptr;
  Vector2 shootCenter;
};

TEST_F(ProjectileWeaponsTest, EveryKeyOfTheFamilyHasASlotAndATemplateWithItsSkill) {
  struct Case {
    dispeller::EquipmentType type;
    bool evolved;
    std::string key;
  };
  using T = dispeller::EquipmentType;
  for (const Case& c : std::vector<Case>{{T::FollowMagic, false, "1001"},
                                         {T::Boomerang, false, "1002"},
                                         {T::Axe, false, "1003"},
                                         {T::Axe, true, "1003s"},
                                         {T::Knife, false, "1007"},
                                         {T::Bone, false, "1008"},
                                         {T::Bone, true, "1008s"},
                                         {T::FrostArrow, false, "1010"},
                                         {T::Shuttle, false, "1012"}}) {
    SCOPED_TRACE(c.key);
    dispeller::Equipment* slot =
        dispeller::EquipmentFactory::Make(c.type, c.evolved, *hero->gameObject());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->SkillKey, c.key);
    dispeller::Skill* skill =
        dispeller::MyResourceManager::Instance()->LoadSkillSync(c.key, Values(100));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->gameObject()->layer, 5);
    GameObject::Destroy(skill->gameObject());
  }
}

TEST_F(ProjectileWeaponsTest, KnifeFliesAlongTheDirectionHeldAtItsShot) {
  struct Case {
    const char* name;
    bool moved;
    Vector2 direction;
  };
  for (const Case& c : std::vector<Case>{
           {"never moved: left", false, {-1, 0}}, {"up", true, {0, 1}}, {"right", true, {1, 0}}}) {
    SCOPED_TRACE(c.name);
    if (c.moved) hero->MoveDirction = c.direction;
    auto* knife = Fire<dispeller::KnifeSkill>("1007", Values(320));
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->Position(), shootCenter + c.direction * 30);
    // A later change of the hero's direction does not turn a knife in flight.
    hero->MoveDirction = {0, -1};
    Run(4);  // 0.125 s at 320: 40 map units
    EXPECT_EQ(knife->Position(), shootCenter + c.direction * 70);
    GameObject::Destroy(knife->gameObject());
  }
}

TEST_F(ProjectileWeaponsTest, KnifeEndsAtItsFirstHitAndSparesWhatLiesBehind) {
  Monster* first = StillMonster(shootCenter + Vector2{-100, 0});
  Monster* behind = StillMonster(shootCenter + Vector2{-130, 0});
  auto* knife = Fire<dispeller::KnifeSkill>("1007", Values(320, 10));
  ASSERT_NE(knife, nullptr);
  engine::Ref<GameObject> object = knife->gameObject()->ref();
  Run(16);
  EXPECT_EQ(HitsOn(first), 1);
  EXPECT_EQ(HitsOn(behind), 0);
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, KnifeLeavingTheScreenIsDisposed) {
  auto* knife = Fire<dispeller::KnifeSkill>("1007", Values(2000));
  ASSERT_NE(knife, nullptr);
  engine::Ref<GameObject> object = knife->gameObject()->ref();
  Run(8);
  EXPECT_FALSE(Gone(object));
  Run(64);  // 2 s at 2000: far beyond any screen edge
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, AxeRisesForThreeQuartersOfASecondThenFallsOffTheScreen) {
  auto* axe = Fire<dispeller::AxeSkill>("1003", Values(600));
  ASSERT_NE(axe, nullptr);
  engine::Ref<GameObject> object = axe->gameObject()->ref();
  float last = axe->Position().y;
  for (int frame = 1; frame <= 24; ++frame) {  // up to 0.75 s
    Run(1);
    EXPECT_GE(axe->Position().y, last) << "frame " << frame;
    last = axe->Position().y;
  }
  EXPECT_NEAR(axe->Position().x, shootCenter.x, 1e-3);
  Run(2);
  EXPECT_LT(axe->Position().y, last);
  // Clockwise spin.
  EXPECT_LT(axe->gameObject()->rect.localEulerAngles.z, 0);
  Run(128);
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, AxeReachAndEndingDependOnTheForm) {
  // Two monsters beside the axe's way up, `side` units off its path: the plain axe reaches
  // radius 20 + range 10 and ends at its hit; the evolved axe reaches 80 further and keeps
  // flying, hitting both.
  struct Case {
    const char* key;
    float side;
    int hitsNear;
    int hitsFar;
    bool endsAtHit;
  };
  for (const Case& c : std::vector<Case>{{"1003", 25, 1, 0, true},
                                         {"1003", 60, 0, 0, false},
                                         {"1003s", 60, 1, 1, false},
                                         {"1003s", 115, 0, 0, false}}) {
    SCOPED_TRACE(std::string(c.key) + " at side " + std::to_string(c.side));
    Monster* nearer = StillMonster(shootCenter + Vector2{c.side, 60});
    Monster* farther = StillMonster(shootCenter + Vector2{c.side, 120});
    auto* axe = Fire<dispeller::AxeSkill>(c.key, Values(600, 10));
    ASSERT_NE(axe, nullptr);
    engine::Ref<GameObject> object = axe->gameObject()->ref();
    Run(12);  // 0.375 s: past both on the way up
    EXPECT_EQ(HitsOn(nearer), c.hitsNear);
    EXPECT_EQ(HitsOn(farther), c.hitsFar);
    EXPECT_EQ(Gone(object), c.endsAtHit);
    if (!Gone(object)) GameObject::Destroy(object.get());
    for (Monster* m : {nearer, farther}) m->Dispose();
  }
}

TEST_F(ProjectileWeaponsTest, BoomerangHitsOnTheWayOutAndAgainOnTheWayBack) {
  // Speed 300, length 100: it turns 112.5 units out at 0.75 s. A monster 40 units out is passed
  // near 0.1 s and again near 1.3 s, after the 1 s lock has run out.
  Monster* monster = StillMonster(shootCenter + Vector2{40, 0}, 10);
  ASSERT_TRUE(SeedForFirstDraw(0, 360, 0));  // thrown along +x
  auto* boomerang = Fire<dispeller::BoomerangSkill>("1002", Values(300, 5));
  ASSERT_NE(boomerang, nullptr);
  engine::Ref<GameObject> object = boomerang->gameObject()->ref();
  Run(16);  // 0.5 s
  EXPECT_EQ(HitsOn(monster), 1);
  EXPECT_GT(boomerang->gameObject()->rect.localEulerAngles.z, 0);  // counter-clockwise
  Run(32);                                                         // 1.5 s
  EXPECT_EQ(HitsOn(monster), 2);
  EXPECT_LT(boomerang->Position().x, shootCenter.x);  // back past the hero
  EXPECT_FALSE(Gone(object));                         // only the screen edge ends it
}

TEST_F(ProjectileWeaponsTest, BoneHitsAtHalfTheSummedReachExactly) {
  // Radius 20, range 40: reach (20 + 40) × 0.5 = 30.
  for (float distance : {30.0f, 30.5f}) {
    SCOPED_TRACE(distance);
    Monster* monster = StillMonster(shootCenter + Vector2{distance, 0});
    auto* bone = Fire<dispeller::BoneSkill>("1008", Values(0, 40, 3000));
    ASSERT_NE(bone, nullptr);
    Run(3);
    EXPECT_EQ(HitsOn(monster), distance <= 30 ? 1 : 0);
    GameObject::Destroy(bone->gameObject());
    monster->Dispose();
  }
}

TEST_F(ProjectileWeaponsTest, BoneWaitsAfterEachHitAndHitsTheSameTargetAgainAfterItsLock) {
  // A bone resting on a monster: the first hit must wait more than 0.05 s after the throw (pass 2
  // at 1/32 s), the lock holds 0.1 s and is released on a later lane, so hits come at passes 2,
  // 7 and 12 within half a second.
  Monster* monster = StillMonster(shootCenter + Vector2{5, 0}, 200);
  auto* bone = Fire<dispeller::BoneSkill>("1008", Values(0, 0, 3000));
  ASSERT_NE(bone, nullptr);
  const Vector2 aim = Motion(bone)->Direction;
  Run(1);
  EXPECT_EQ(HitsOn(monster), 0);
  Run(1);
  EXPECT_EQ(HitsOn(monster), 1);
  EXPECT_EQ(Motion(bone)->Direction, -aim);  // flies back the way it came
  Run(14);
  EXPECT_EQ(HitsOn(monster), 3);
}

TEST_F(ProjectileWeaponsTest, BoneEndsAfterItsDurationAndWithoutAMonsterAtOnce) {
  auto* lonely = Fire<dispeller::BoneSkill>("1008", Values(100, 40, 500));
  ASSERT_NE(lonely, nullptr);
  EXPECT_TRUE(lonely->gameObject() == nullptr || lonely->gameObject()->IsDestroyed());

  StillMonster(shootCenter + Vector2{0, 300});
  auto* bone = Fire<dispeller::BoneSkill>("1008", Values(100, 40, 500));
  ASSERT_NE(bone, nullptr);
  engine::Ref<GameObject> object = bone->gameObject()->ref();
  Run(16);  // 0.5 s: not more than the duration yet
  EXPECT_FALSE(Gone(object));
  Run(1);
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, EvolvedBoneFragmentsSpareTheStruckMonsterAndHitOthersWithoutPush) {
  // Both monsters lie in reach; the bone strikes the first listed and throws three fragments,
  // which must all pass over it and strike the other one (the bone itself cannot strike again
  // within 0.05 s).
  Monster* struck = StillMonster(shootCenter + Vector2{5, 0}, 40);
  Monster* other = StillMonster(shootCenter + Vector2{-5, 0}, 40);
  auto* bone = Fire<dispeller::BoneEvolutionSkill>("1008s", Values(0, 40, 3000));
  ASSERT_NE(bone, nullptr);
  EXPECT_FALSE(bone->isCheckingOutScreen);
  Run(2);
  EXPECT_EQ(HitsOn(struck), 1);
  Run(1);
  EXPECT_EQ(HitsOn(struck), 1);
  EXPECT_EQ(HitsOn(other), dispeller::BoneEvolutionSkill::kFragmentsPerHit);
  EXPECT_TRUE(bone->Frags.empty());
}

TEST_F(ProjectileWeaponsTest, EvolvedBoneStaysHiddenUntilItsLastFragmentHasGone) {
  // Hit at pass 4 (1/64 s frames); the bone's 0.1 s end comes at pass 7, the fragments' half
  // duration (0.05 s after their throw) at pass 8.
  StillMonster(shootCenter + Vector2{5, 0}, 40);
  auto* bone = Fire<dispeller::BoneEvolutionSkill>("1008s", Values(0, 40, 100));
  ASSERT_NE(bone, nullptr);
  engine::Ref<GameObject> object = bone->gameObject()->ref();
  GameObject* picture = bone->gameObject()->FindChild("icon");
  ASSERT_NE(picture, nullptr);
  Frames(4, 1.0f / 64);
  ASSERT_EQ(bone->Frags.size(), 3u);
  std::vector<engine::Ref<GameObject>> fragments = bone->Frags;
  for (auto& fragment : fragments) {
    ASSERT_TRUE(fragment.IsValid());
    EXPECT_NE(fragment->GetComponent<dispeller::BoneFragmentSkill>(), nullptr);
    EXPECT_TRUE(fragment->activeSelf());
  }
  Frames(3, 1.0f / 64);
  EXPECT_FALSE(Gone(object));
  EXPECT_FALSE(picture->activeSelf());
  for (auto& fragment : fragments) EXPECT_TRUE(fragment.IsValid());
  Frames(1, 1.0f / 64);
  for (auto& fragment : fragments) EXPECT_FALSE(fragment.IsValid());
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, MagicMissileHomesOnTheNearestTargetFirstOfEqualsWinning) {
  StillMonster(shootCenter + Vector2{300, 0});
  Monster* westward = StillMonster(shootCenter + Vector2{-200, 0});
  StillMonster(shootCenter + Vector2{0, 200});
  auto* missile = Fire<dispeller::FollowMagicSkill>("1001", Values(100));
  ASSERT_NE(missile, nullptr);
  EXPECT_FALSE(missile->isCheckingOutScreen);
  EXPECT_EQ(Motion(missile)->TargetTransform.get(), westward->gameObject());
}

TEST_F(ProjectileWeaponsTest, MagicMissileStrikesInsideHalfTheRadiusLessTen) {
  // Radius 50: strikes closer than 15. Radius 20: never close enough; it gives up after 10 s.
  Monster* big = StillMonster(shootCenter + Vector2{64, 0}, 50);
  auto* missile = Fire<dispeller::FollowMagicSkill>("1001", Values(512));
  ASSERT_NE(missile, nullptr);
  engine::Ref<GameObject> object = missile->gameObject()->ref();
  Run(3);  // 48 of 64 units: 16 away
  EXPECT_EQ(HitsOn(big), 0);
  Run(1);
  EXPECT_EQ(HitsOn(big), 1);
  EXPECT_FALSE(missile->skillPartical->gameObject()->activeSelf());
  EXPECT_TRUE(missile->explPartical->gameObject()->activeSelf());
  Run(62);  // < 2 s later the explosion still shows
  EXPECT_FALSE(Gone(object));
  Run(4);
  EXPECT_TRUE(Gone(object));
  big->Dispose();

  Monster* small = StillMonster(shootCenter + Vector2{64, 0}, 20);
  auto* patient = Fire<dispeller::FollowMagicSkill>("1001", Values(512));
  ASSERT_NE(patient, nullptr);
  engine::Ref<GameObject> patientObject = patient->gameObject()->ref();
  Run(320);  // 10 s
  EXPECT_EQ(HitsOn(small), 0);
  EXPECT_FALSE(Gone(patientObject));
  Run(2);
  EXPECT_TRUE(Gone(patientObject));
}

TEST_F(ProjectileWeaponsTest, MagicMissileRetargetsWhenItsTargetDiesAndEndsWhenNoneIsLeft) {
  Monster* first = StillMonster(shootCenter + Vector2{400, 0});
  Monster* second = StillMonster(shootCenter + Vector2{-500, 0});
  auto* missile = Fire<dispeller::FollowMagicSkill>("1001", Values(100));
  ASSERT_NE(missile, nullptr);
  engine::Ref<GameObject> object = missile->gameObject()->ref();
  first->Dispose();
  Run(2);
  EXPECT_EQ(Motion(missile)->TargetTransform.get(), second->gameObject());
  second->Dispose();
  Run(2);
  EXPECT_TRUE(Gone(object));

  auto* idle = Fire<dispeller::FollowMagicSkill>("1001", Values(100));
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->gameObject() == nullptr || idle->gameObject()->IsDestroyed());
}

TEST_F(ProjectileWeaponsTest, FrostArrowFreezesTheMonstersAroundItsFirstContactThenThaws) {
  // Range 100 (scaled range, no bonus), duration 1 s. The arrow strikes `struck`; `inside` lies
  // 60 from it, `edge` exactly 100 (not strictly closer).
  Monster* struck = StillMonster(shootCenter + Vector2{200, 0});
  Monster* inside = StillMonster(shootCenter + Vector2{260, 0});
  Monster* edge = StillMonster(shootCenter + Vector2{200, 100});
  for (Monster* m : {struck, inside, edge}) m->Props().SetBaseMoveSpeed(100);
  ASSERT_TRUE(SeedForFirstDraw(0, 3, 0));
  auto* arrow = Fire<dispeller::FrostArrowSkill>("1010", Values(1600, 100, 1000));
  ASSERT_NE(arrow, nullptr);
  engine::Ref<GameObject> object = arrow->gameObject()->ref();
  Run(4);                        // 200 units at 1600 take 0.125 s
  EXPECT_EQ(HitsOn(struck), 2);  // in the burst, and the contact itself
  EXPECT_EQ(HitsOn(inside), 1);
  EXPECT_EQ(HitsOn(edge), 0);
  for (Monster* m : {struck, inside}) {
    EXPECT_TRUE(m->isBeFrozen);
    EXPECT_FLOAT_EQ(m->Props().MoveSpeed, 20);
    EXPECT_FALSE(m->frostArrowFunc().key().empty());
    EXPECT_NE(m->gameObject()->FindChild("frost"), nullptr);
  }
  EXPECT_FALSE(edge->isBeFrozen);
  EXPECT_FALSE(arrow->Img_bollet->activeSelf());
  EXPECT_FALSE(Motion(arrow)->isMoving);

  Run(33);  // just past 1 s after the burst
  for (Monster* m : {struck, inside}) {
    EXPECT_FALSE(m->isBeFrozen);
    EXPECT_FLOAT_EQ(m->Props().MoveSpeed, 100);
    EXPECT_TRUE(m->frostArrowFunc().key().empty());
    EXPECT_NE(m->gameObject()->FindChild("frost"), nullptr);  // effect lingers 0.3 s more
  }
  Run(10);
  for (Monster* m : {struck, inside}) EXPECT_EQ(m->gameObject()->FindChild("frost"), nullptr);
  EXPECT_FALSE(Gone(object));  // the burst shows until duration + 0.5 s
  Run(8);
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, FrostArrowFrozenAgainHoldsAFullDurationFromTheLatestFreeze) {
  Monster* monster = StillMonster(shootCenter + Vector2{100, 0});
  monster->Props().SetBaseMoveSpeed(100);
  Fire<dispeller::FrostArrowSkill>("1010", Values(1600, 100, 1000));
  Run(3);
  ASSERT_TRUE(monster->isBeFrozen);
  Run(16);  // 0.5 s into the first freeze
  Fire<dispeller::FrostArrowSkill>("1010", Values(1600, 100, 1000));
  Run(3);
  Run(24);  // past the first freeze's end, inside the second
  EXPECT_TRUE(monster->isBeFrozen);
  EXPECT_FLOAT_EQ(monster->Props().MoveSpeed, 20);
  Run(12);
  EXPECT_FALSE(monster->isBeFrozen);
  EXPECT_FLOAT_EQ(monster->Props().MoveSpeed, 100);
}

TEST_F(ProjectileWeaponsTest, ShuttleHitsEachOfThreeMonstersOnceThenEnds) {
  std::vector<Monster*> monsters = {StillMonster(shootCenter + Vector2{120, 0}),
                                    StillMonster(shootCenter + Vector2{120, 120}),
                                    StillMonster(shootCenter + Vector2{-120, 60})};
  auto* shuttle = Fire<dispeller::ShuttleSkill>("1012", Values(800, 0, 10000));
  ASSERT_NE(shuttle, nullptr);
  engine::Ref<GameObject> object = shuttle->gameObject()->ref();
  Run(64);
  for (Monster* m : monsters) EXPECT_EQ(HitsOn(m), 1);
  EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectileWeaponsTest, ShuttleChasesTheNextTargetOnlyWhenItCanArriveInTime) {
  // The first target sits on the shoot centre: hit at the first pass (1/32 s in), with
  // 0.25 − 1/32 s left. At speed 500 the next monster 150 away needs 0.3 s (too late), 50 away
  // 0.1 s.
  struct Case {
    float nextDistance;
    int nextHits;
  };
  for (const Case& c : std::vector<Case>{{150, 0}, {50, 1}}) {
    SCOPED_TRACE(c.nextDistance);
    Monster* first = StillMonster(shootCenter);
    auto* shuttle = Fire<dispeller::ShuttleSkill>("1012", Values(500, 0, 250));
    ASSERT_NE(shuttle, nullptr);
    engine::Ref<GameObject> object = shuttle->gameObject()->ref();
    Monster* next = StillMonster(shootCenter + Vector2{c.nextDistance, 0});
    Run(1);
    EXPECT_EQ(HitsOn(first), 1);
    EXPECT_EQ(Gone(object), c.nextHits == 0);
    Run(8);
    EXPECT_EQ(HitsOn(next), c.nextHits);
    if (object.IsValid()) GameObject::Destroy(object.get());
    first->Dispose();
    next->Dispose();
  }
}

TEST_F(ProjectileWeaponsTest, WeaponsThatNeedAMonsterEndAtOnceWithoutOne) {
  auto gone = [](dispeller::Skill* s) {
    return s && (s->gameObject() == nullptr || s->gameObject()->IsDestroyed());
  };
  EXPECT_TRUE(gone(Fire<dispeller::BoneEvolutionSkill>("1008s", Values(100, 40, 500))));
  EXPECT_TRUE(gone(Fire<dispeller::FrostArrowSkill>("1010", Values(100, 40, 500))));
  EXPECT_TRUE(gone(Fire<dispeller::ShuttleSkill>("1012", Values(100, 40, 500))));
}

}  // namespace
