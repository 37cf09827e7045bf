#include "weapons/equipment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/log.h"
#include "weapons/weapon_slot_world.h"

namespace {

using dispeller::ActiveType;
using dispeller::Equipment;
using dispeller::HeroStatistics;
using dispeller::TimeManager;

using EquipmentTest = WeaponSlotWorld;

TEST_F(EquipmentTest, EquipLoadsThePlainRowForAnEvolvedKeyAndTheLevelsGrowth) {
  RecordingSlot* slot = NewSlot("9001s");
  ASSERT_TRUE(slot->Equip(hero, 3));

  dispeller::SkillProp& p = *slot->Props;
  EXPECT_EQ(p.Key, "9001");
  EXPECT_EQ(p.Name, "Probe");
  EXPECT_EQ(p.Name_cn, "探针");
  EXPECT_EQ(p.MaxLevel, 8);      // the column, stored only
  EXPECT_EQ(slot->MaxLevel, 4);  // three blocks plus one
  EXPECT_EQ(p.Damage_skill_base(), 10);
  EXPECT_EQ(p.CD_skill_base(), 1000);
  EXPECT_EQ(p.Range_skill_base(), 30);
  EXPECT_EQ(p.ShootSpeed_skill_base(), 400);
  EXPECT_EQ(p.Duration_skill_base(), 1500);
  EXPECT_EQ(p.BulletCount_skill_base(), 2);
  EXPECT_EQ(p.PenetrateCount_skill_base(), 1);
  EXPECT_EQ(p.AttackSpeed_skill_base(), 0);
  // Level 3: dam=5 & cd=100, then rag=10.
  EXPECT_EQ(p.Damage_skill_growth(), 5);
  EXPECT_EQ(p.CD_skill_growth(), 100);
  EXPECT_EQ(p.Range_skill_growth(), 10);
  EXPECT_EQ(p.BulletCount_skill_growth(), 0);
  EXPECT_TRUE(slot->isEquiped);
  EXPECT_EQ(slot->character.get(), hero);
  EXPECT_FALSE(slot->funcstr.key().empty());
}

TEST_F(EquipmentTest, AMalformedRowIsRefusedAndNeverFires) {
  engine::LogCapture capture;
  RecordingSlot* slot = NewSlot("9002");
  EXPECT_FALSE(slot->Equip(hero, 1));
  EXPECT_FALSE(slot->isEquiped);
  EXPECT_TRUE(slot->funcstr.key().empty());
  EXPECT_TRUE(capture.Contains("装备失败，数值无法解析：9002 Damage \"ten\""));
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Equipment), 0u);
}

TEST_F(EquipmentTest, FirstShotComesOneCooldownAfterEquipThenEveryCooldown) {
  RecordingSlot* slot = NewSlot();
  ASSERT_TRUE(slot->Equip(hero, 1));  // CD 1000 ms, no growth at level 1
  EXPECT_FLOAT_EQ(slot->CD(), 1.0f);

  Steps(3);  // 0.75 s
  EXPECT_EQ(RecordingSkill::sent, 0);
  Steps(1);  // 1.0 s
  EXPECT_EQ(RecordingSkill::sent, 1);
  ASSERT_NE(slot->SkillObject(), nullptr);
  EXPECT_EQ(RecordingSkill::sentSkills[0]->sponsor, hero);
  EXPECT_EQ(RecordingSkill::sentSkills[0]->skillKey, "9001");
  EXPECT_EQ(RecordingSkill::sentSkills[0]->Props, slot->Props);
  Steps(4);
  EXPECT_EQ(RecordingSkill::sent, 2);

  // A level change takes effect in the running cycle: level 2 takes 100 ms off.
  slot->LevelUp();
  EXPECT_FLOAT_EQ(slot->CD(), 0.9f);
}

TEST_F(EquipmentTest, CooldownCountsTheHerosReductionUpToFifty) {
  struct Case {
    float cdr;
    int level;
    float seconds;
  };
  // Level 2 of "9001" takes 100 ms off the 1000 ms base.
  for (const Case& c : {Case{0, 1, 1.0f}, Case{20, 1, 0.8f}, Case{50, 2, 0.45f}, Case{70, 2, 0.45f},
                        Case{100, 1, 0.5f}}) {
    SetStatistics({.CDR = c.cdr});
    RecordingSlot* slot = NewSlot();
    ASSERT_TRUE(slot->Equip(hero, c.level));
    EXPECT_FLOAT_EQ(slot->CD(), c.seconds) << "CDR " << c.cdr << " level " << c.level;
    slot->Remove();
  }
  // The case of the formula's own description: CDR 70, base 2000, growth 400 → 0.8 s.
  SetStatistics({.CDR = 70});
  RecordingSlot* slot = NewSlot();
  slot->Props->CD_skill_base() = 2000;
  slot->Props->CD_skill_growth() = 400;
  EXPECT_FLOAT_EQ(slot->CD(), 0.8f);
}

// The cycle's test skips reading the statistics before the shortest possible cooldown; it must
// still decide exactly as `CD() <= elapsed` does, at the cooldown's end and at that bound.
TEST_F(EquipmentTest, CooldownEndsExactlyAtTheCooldownWhateverTheReduction) {
  struct Case {
    float cdr;
    int base, growth;
  };
  for (const Case& c : {Case{0, 1000, 0}, Case{50, 1000, 100}, Case{120, 700, 0}, Case{-30, 900, 0},
                        Case{20, 100, 400}, Case{0, 0, 0}}) {
    SetStatistics({.CDR = c.cdr});
    RecordingSlot* slot = NewSlot();
    ASSERT_TRUE(slot->Equip(hero, 1));
    slot->Props->CD_skill_base() = c.base;
    slot->Props->CD_skill_growth() = c.growth;
    const float cd = slot->CD();
    for (float elapsed : {0.0f, cd, std::nextafter(cd, -1.0f), std::nextafter(cd, 10.0f), cd / 2,
                          std::nextafter(cd / 2, -1.0f), 2 * cd})
      EXPECT_EQ(slot->CooldownOver(elapsed), cd <= elapsed)
          << "CDR " << c.cdr << " base " << c.base << " growth " << c.growth << " at " << elapsed;
    slot->Remove();
  }
}

TEST_F(EquipmentTest, ADyingHeroFiresNothingButTheCycleRestarts) {
  RecordingSlot* slot = NewSlot();
  ASSERT_TRUE(slot->Equip(hero, 1));
  hero->isDeadly = true;
  Steps(4);  // the cooldown ends at 1.0 s while the hero lies dead
  EXPECT_EQ(RecordingSkill::sent, 0);
  EXPECT_FLOAT_EQ(slot->time, 1.0f);
  hero->isDeadly = false;
  Steps(3);  // 1.75 s: the restarted cycle has not ended yet
  EXPECT_EQ(RecordingSkill::sent, 0);
  Steps(1);
  EXPECT_EQ(RecordingSkill::sent, 1);
  hero->isDeadly = true;
  EXPECT_FALSE(slot->ShootSkill());
  EXPECT_EQ(RecordingSkill::sent, 1);
}

TEST_F(EquipmentTest, VolleyFiresBaseGrowthAndCopyShotsSpacedApart) {
  SetStatistics({.Copy = 1});
  RecordingSlot* slot = NewSlot("9001", 0.25f);
  ASSERT_TRUE(slot->Equip(hero, 4));  // BulletCount 2 + blc 1 at level 4 + Copy 1 = 4 shots
  EXPECT_EQ(slot->Props->BulletCount_skill_growth(), 1);
  slot->Props->CD_skill_base() = 60000;  // keep the cycle's own next shot out of the way

  ASSERT_TRUE(slot->ShootSkill());
  EXPECT_EQ(RecordingSkill::sent, 1);
  dispeller::Skill* first = RecordingSkill::sentSkills[0];
  Steps(1);
  EXPECT_EQ(RecordingSkill::sent, 2);
  Steps(2);
  EXPECT_EQ(RecordingSkill::sent, 4);
  Steps(2);
  EXPECT_EQ(RecordingSkill::sent, 4);
  // Volley shots are not kept: `skill` is the cycle's first.
  EXPECT_EQ(slot->skill.get(), first);
}

TEST_F(EquipmentTest, WithoutASpacingEachCycleFiresOneSkillWhateverTheCount) {
  SetStatistics({.Copy = 3});
  RecordingSlot* slot = NewSlot();
  ASSERT_TRUE(slot->Equip(hero, 4));
  ASSERT_TRUE(slot->ShootSkill());
  Steps(2);
  EXPECT_EQ(RecordingSkill::sent, 1);
}

TEST_F(EquipmentTest, RemoveStopsTheCycleAndAPendingVolley) {
  RecordingSlot* slot = NewSlot("9001", 0.25f);
  ASSERT_TRUE(slot->Equip(hero, 1));  // two shots per cycle
  Steps(4);
  EXPECT_EQ(RecordingSkill::sent, 1);
  slot->Remove();
  EXPECT_FALSE(slot->isEquiped);
  EXPECT_FALSE(slot->character);
  Steps(12);
  EXPECT_EQ(RecordingSkill::sent, 1);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Equipment), 0u);
  EXPECT_FALSE(slot->ShootSkill());
}

TEST_F(EquipmentTest, DestroyingTheHeroTakesItsSlotsEntriesAlong) {
  RecordingSlot* slot = NewSlot("9001", 0.25f);
  ASSERT_TRUE(slot->Equip(hero, 1));
  Steps(4);  // a volley shot is pending
  engine::GameObject::Destroy(hero->gameObject());
  hero = nullptr;
  Steps(8);
  EXPECT_EQ(RecordingSkill::sent, 1);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Equipment), 0u);
}

TEST_F(EquipmentTest, LevelChangesRecomputeTheGrowthFromScratch) {
  RecordingSlot* slot = NewSlot();
  ASSERT_TRUE(slot->Equip(hero, 0));
  EXPECT_EQ(slot->LevelDown(), 0);  // never below 0
  for (int i = 0; i < 6; ++i) slot->LevelUp();
  EXPECT_EQ(slot->Level, 6);                          // no upper bound in the slot
  EXPECT_EQ(slot->Props->Damage_skill_growth(), 10);  // the growth of level 4
  EXPECT_EQ(slot->LevelDown(), 5);
  EXPECT_EQ(slot->LevelDown(), 4);
  EXPECT_EQ(slot->LevelDown(), 3);
  EXPECT_EQ(slot->Props->Damage_skill_growth(), 5);
  EXPECT_EQ(slot->Props->BulletCount_skill_growth(), 0);
  EXPECT_EQ(slot->Props->Damage_skill_base(), 10);  // bases untouched
}

TEST_F(EquipmentTest, AMissingTemplateOrOneWithoutASkillFiresNothing) {
  engine::LogCapture capture;
  RecordingSlot* slot = NewSlot("9003");
  slot->Props->LevelConfigStr = "";
  slot->character = hero->RefAs<dispeller::Charactor>();
  slot->isEquiped = true;
  EXPECT_FALSE(slot->ShootSkill());
  EXPECT_TRUE(capture.Contains("技能模板缺少技能组件：skill/9003"));
  slot->SetKey("9004");
  EXPECT_FALSE(slot->ShootSkill());
  EXPECT_EQ(RecordingSkill::sent, 0);
}

}  // namespace
