#include "weapons/equipment_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "weapons/equipment_factory.h"
#include "weapons/held_item_rows.h"
#include "weapons/weapon_components.h"
#include "weapons/weapon_slot_world.h"

namespace {

using dispeller::EquipmentFactory;
using dispeller::EquipmentManager;
using dispeller::EquipmentType;
using Type = dispeller::EquipmentType;
using dispeller::TimeManager;

/// The roster over test slots: every type has a plain slot except `Shield`, every evolving
/// type an evolved one; the table holds rows "1001".."1015" with seven blocks of +1 damage.
class EquipmentManagerTest : public WeaponSlotWorld {
 protected:
  std::string SkillRows() const override {
    std::string rows =
        "Key,Name,Name_cn,Name_en,Description,MaxLevel,LevelConfigStr,Damage,CD,Range,"
        "ShootSpeed,Duration,BulletCount,PenetrateCount\n";
    // Seven blocks cover the steps from level 1 to level 8. The first adds 3 damage, takes 150 ms
    // off the cooldown and adds one bullet; the other six add 1 damage each. Damage growth is thus
    // 0 at level 1, 3 at level 2 and 3 + 6 = 9 at level 8, the figures the tests below expect.
    for (Type type : dispeller::kEquipmentTypes) {
      const std::string name = dispeller::EquipmentTypeName(type);
      rows += dispeller::WeaponKeyOf(type) + "," + name + ",名" + name + ",EN " + name + ",About " +
              name +
              ",8,dam=3&cd=150&blc=1/dam=1/dam=1/dam=1/dam=1/dam=1/dam=1,"
              "10,1200,30,500,2500,1,0\n";
    }
    return rows;
  }

  // Clearing the factory first leaves only the slots registered here, so `Shield` stays without a
  // maker although it has a table row. Evolved makers give their slot the plain key plus "s",
  // which lets a test tell from `SkillKey` which maker ran.
  void SetUp() override {
    WeaponSlotWorld::SetUp();
    EquipmentFactory::Clear();
    for (Type type : dispeller::kEquipmentTypes) {
      if (type == Type::Shield) continue;
      for (bool evolved : {false, true}) {
        if (evolved && !dispeller::CanEvolve(type)) continue;
        EquipmentFactory::Register(type, evolved, [type, evolved](engine::GameObject& owner) {
          auto* slot = owner.AddComponent<RecordingSlot>();
          slot->SetKey(dispeller::WeaponKeyOf(type) + (evolved ? "s" : ""));
          return slot;
        });
      }
    }
  }


  static EquipmentManager& Roster() { return EquipmentManager::Instance(); }

  // Each pass must raise the level or the loop never ends, so `level` may be at most 8 and the
  // type needs a registered slot: `Shield` would stay at 0 forever. The first pass on a type not
  // yet held equips it at level 1.
  static void UpgradeTo(Type type, int level) {
    while (Roster().GetEquipmentLevel(type) < level) Roster().UpgradeEquipment(type);
  }

  // Keeps the roster's own order, which lets tests check the order of adding as well as
  // membership.
  static std::vector<Type> ActiveTypes() {
    std::vector<Type> types;
    for (const auto& item : Roster().GetActivingEquipmentItems()) types.push_back(item->type);
    return types;
  }
};

TEST_F(EquipmentManagerTest, AFreshRosterHoldsEveryTypeAtLevelZero) {
  // Entries come from the table, not from the factory, so `Shield` counts among the 15 even though
  // it has no slot maker.
  EXPECT_EQ(Roster().EquipmentItems.size(), 15u);
  for (Type type : Roster().GetEquipmentTypeViewList()) {
    EXPECT_EQ(Roster().GetEquipmentLevel(type), 0);
    EXPECT_EQ(Roster().GetEquipmentMaxLevel(type), 8);
    EXPECT_FALSE(Roster().IsEquipmentActive(type));
  }
  EXPECT_EQ(Roster().GetEquipmentItem(Type::Knife)->name, "Knife");
  EXPECT_EQ(Roster().GetSkillKey(Type::Shield), "1015");
  EXPECT_EQ(Roster().GetEquipmentTypeFromSkillKey("1008"), Type::Bone);
  // Only plain keys map back to a type; an evolved key gives `none`. The name lookup further down
  // is case-sensitive and reports a miss as an empty optional.
  EXPECT_EQ(Roster().GetEquipmentTypeFromSkillKey("1008s"), Type::none);
  EXPECT_EQ(EquipmentManager::GetEquipmentType("FrostArrow"), Type::FrostArrow);
  EXPECT_EQ(EquipmentManager::GetEquipmentType("frostarrow"), std::nullopt);
}

TEST_F(EquipmentManagerTest, UpgradeAddsAtLevelOneAfterTheStartingWeaponAndStopsAtEight) {
  EXPECT_TRUE(Roster().SwitchEquipState(Type::Wipe));
  // A nonzero time set before the upgrade proves that the new slot takes over the current time
  // instead of starting from zero.
  TimeManager::time = 2.5f;
  Roster().UpgradeEquipment(Type::Knife);

  EXPECT_EQ(ActiveTypes(), (std::vector<Type>{Type::Wipe, Type::Knife}));
  dispeller::Equipment* knife = Roster().GetEquipment(Type::Knife);
  ASSERT_NE(knife, nullptr);
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Knife), 1);
  EXPECT_EQ(knife->Level, 1);
  EXPECT_FLOAT_EQ(knife->time, 2.5f);  // the first shot is one cooldown away
  EXPECT_EQ(knife->Props->Damage_skill_growth(), 0);
  ASSERT_EQ(hero->Equipments.size(), 2u);
  EXPECT_EQ(hero->Equipments[1].get(), knife);

  UpgradeTo(Type::Knife, 8);
  // Seven level-ups applied all seven blocks: 3 + 6 × 1 = 9. The further upgrade at level 8 must
  // leave both the entry and the slot as they are.
  EXPECT_EQ(knife->Props->Damage_skill_growth(), 9);
  Roster().UpgradeEquipment(Type::Knife);
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Knife), 8);
  EXPECT_EQ(knife->Level, 8);
  EXPECT_TRUE(Roster().GetEquipmentItem(Type::Knife)->isFullLevel());

  // The HUD's rows read the roster in the order of adding.
  std::vector<dispeller::HeldWeapon> held = dispeller::HeldItems::CurrentWeapons();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].level, 1);
  EXPECT_EQ(held[1].level, 8);
}

TEST_F(EquipmentManagerTest, LevelsMoveOneStepWithinZeroAndEight) {
  Roster().UpgradeEquipment(Type::Bone);
  EXPECT_EQ(Roster().ChangeEquipmentLevel("Bone", true)->level, 2);
  EXPECT_EQ(Roster().ChangeEquipmentLevel(Type::Bone, false)->level, 1);
  EXPECT_EQ(Roster().ChangeEquipmentLevel(Type::Bone, false)->level, 0);
  EXPECT_EQ(Roster().ChangeEquipmentLevel(Type::Bone, false)->level, 0);
  // Level 0 does not remove the weapon: the slot is still there and follows the entry's level
  // down.
  EXPECT_EQ(Roster().GetEquipment(Type::Bone)->Level, 0);
  // A type without a slot changes nothing; an unknown name is refused.
  EXPECT_EQ(Roster().ChangeEquipmentLevel(Type::Axe, true)->level, 0);
  engine::LogCapture capture;
  EXPECT_EQ(Roster().ChangeEquipmentLevel("Sword", true), nullptr);
  EXPECT_TRUE(capture.Contains("Sword"));
  EXPECT_EQ(Roster().GetEquipmentLevels().at(Type::Bone), 0);
}

TEST_F(EquipmentManagerTest, RemoveThenAddKeepsTheLevelWithoutALevelUp) {
  UpgradeTo(Type::Axe, 3);
  // The raw pointer stays usable after the removal because the hero's list goes on holding the
  // slot. That also guarantees the slot made later has a different address.
  dispeller::Equipment* first = Roster().GetEquipment(Type::Axe);
  EXPECT_FALSE(Roster().SwitchEquipState(Type::Axe));
  EXPECT_FALSE(first->isEquiped);
  EXPECT_EQ(Roster().GetEquipment(Type::Axe), nullptr);
  EXPECT_EQ(Roster().GetEquipmentGamingDataString(Type::Axe), "Not Equiped");
  EXPECT_TRUE(Roster().IsEquipmentActive(Type::Axe));  // the entry stays listed

  EXPECT_TRUE(Roster().AddEquipment(Type::Axe));
  dispeller::Equipment* second = Roster().GetEquipment(Type::Axe);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The entry keeps level 3 while no slot exists, and the new slot takes it over from there; a
  // plain add does not raise it to 4.
  EXPECT_EQ(second->Level, 3);
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Axe), 3);
  EXPECT_EQ(ActiveTypes(), (std::vector<Type>{Type::Axe}));
  EXPECT_EQ(hero->Equipments.size(), 2u);  // the removed slot stays in the hero's list
}

TEST_F(EquipmentManagerTest, RefusedOperationsLogAndChangeNothing) {
  engine::LogCapture capture;
  Roster().UpgradeEquipment(Type::Garlic);
  EXPECT_FALSE(Roster().AddEquipment(Type::Garlic));
  EXPECT_TRUE(capture.Contains("AddEquipment() 失败，装备已经装备：Garlic"));
  EXPECT_FALSE(Roster().RemoveEquipment(Type::Dart));
  EXPECT_TRUE(capture.Contains("RemoveEquipment() 失败，装备未装备：Dart"));

  // A type whose family has not registered a slot: logged, and the run carries on.
  Roster().UpgradeEquipment(Type::Shield);
  EXPECT_TRUE(capture.Contains("AddEquipment() 失败，类型不存在添加方法：Shield"));
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Shield), 0);
  EXPECT_FALSE(Roster().IsEquipmentActive(Type::Shield));
  EXPECT_EQ(Roster().GetEquipment(Type::Shield), nullptr);
  EXPECT_EQ(ActiveTypes(), (std::vector<Type>{Type::Garlic}));
}

TEST_F(EquipmentManagerTest, EvolutionIsRefusedUnlessEvolvingFullAndPrepared) {
  UpgradeTo(Type::Knife, 8);
  Roster().GetEquipmentItem(Type::Knife)->isPrepareEvolution = true;
  UpgradeTo(Type::Axe, 7);
  Roster().GetEquipmentItem(Type::Axe)->isPrepareEvolution = true;
  UpgradeTo(Type::Bone, 8);

  struct Case {
    Type type;
    std::string error;
  };
  // Each type lacks exactly one condition: Knife is full and prepared but has no evolved form, Axe
  // is prepared but at level 7, Bone is full but not prepared. A failure therefore points at a
  // single check.
  for (const Case& c : {Case{Type::Knife, "EvolutionEquipment() 失败，类型无法进化：Knife"},
                        Case{Type::Axe, "技能进化失败，等级不足Axe: lv.7"},
                        Case{Type::Bone, "技能进化失败，条件未达成Bone"}}) {
    // A fresh capture for each case keeps an earlier case's messages from satisfying this one.
    engine::LogCapture capture;
    EXPECT_FALSE(Roster().EvolutionEquipment(c.type));
    EXPECT_TRUE(capture.Contains("进化技能：" + dispeller::EquipmentTypeName(c.type)));
    EXPECT_TRUE(capture.Contains(c.error)) << c.error;
    EXPECT_FALSE(Roster().IsEquipmentRevolution(c.type));
    EXPECT_TRUE(Roster().GetEquipment(c.type)->isEquiped);
  }
}

TEST_F(EquipmentManagerTest, EvolutionReplacesTheSlotOnceAndKeepsNamesAndIcon) {
  // No pictures under the test root: a looked-up icon's path shows in the error line.
  engine::LogCapture capture;
  UpgradeTo(Type::Axe, 8);
  auto axe = Roster().GetEquipmentItem(Type::Axe);
  axe->isPrepareEvolution = true;
  dispeller::Equipment* plain = Roster().GetEquipment(Type::Axe);
  // Set after the upgrades, so the evolved slot's time of 4 cannot have been copied from the plain
  // slot, which was added earlier.
  TimeManager::time = 4;

  ASSERT_TRUE(Roster().EvolutionEquipment(Type::Axe));
  dispeller::Equipment* evolved = Roster().GetEquipment(Type::Axe);
  ASSERT_NE(evolved, plain);
  EXPECT_FALSE(plain->isEquiped);
  EXPECT_EQ(evolved->SkillKey, "1003s");
  EXPECT_EQ(evolved->Props->Key, "1003");  // the plain row
  EXPECT_EQ(evolved->Level, 8);
  EXPECT_EQ(evolved->Props->Damage_skill_growth(), 9);
  EXPECT_FLOAT_EQ(evolved->time, 4);  // its first cooldown starts from scratch
  EXPECT_TRUE(Roster().IsEquipmentRevolution(Type::Axe));
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Axe), 8);
  // The hero's list holds the plain slot, now unequipped, and the evolved one; evolving appends
  // and does not erase.
  EXPECT_EQ(hero->Equipments.size(), 2u);
  EXPECT_TRUE(dispeller::HeldItems::CurrentWeapons().at(0).isEvolution);

  EXPECT_EQ(Roster().GetName(Type::Axe), "Axe");
  EXPECT_EQ(Roster().GetNameCN(Type::Axe), "名Axe");
  EXPECT_EQ(Roster().GetViewName(Type::Axe), "EN Axe");
  EXPECT_EQ(Roster().GetDescription(Type::Axe), "About Axe");
  // Called only for the path it logs: the icon must be looked up under the plain key even after
  // evolution.
  Roster().GetSprite(Type::Axe);
  EXPECT_TRUE(capture.Contains("SkillIcon/1003"));
  EXPECT_FALSE(capture.Contains("SkillIcon/1003s"));

  EXPECT_FALSE(Roster().EvolutionEquipment(Type::Axe));
  EXPECT_TRUE(capture.Contains("技能进化失败，已经进化Axe"));
  EXPECT_EQ(Roster().GetEquipment(Type::Axe), evolved);
}

TEST_F(EquipmentManagerTest, DebugTextShowsBasesAndGrowthOfTheSlot) {
  UpgradeTo(Type::FollowMagic, 2);
  // At level 2 only the first block counts, hence + 3 damage, - 0.15s and + 1 copy. The table's
  // milliseconds appear as seconds: 1200 becomes 1.2 and 2500 becomes 2.5s.
  EXPECT_EQ(Roster().GetEquipmentItem(Type::FollowMagic)->Data,
            "伤害: 10 + 3\n"
            "攻速: 0 + 0%\n"
            " CD : 1.2 - 0.15s\n"
            "范围: 30 + 0%\n"
            "射速: 500 + 0%\n"
            "持续: 2.5s + 0%\n"
            "复制: 1 + 1\n"
            "穿透: 0 + 0\n");
}

TEST_F(EquipmentManagerTest, GameEndRemovesEverySlotAndTheNextRunStartsFresh) {
  UpgradeTo(Type::Wipe, 4);
  UpgradeTo(Type::Thunder, 8);
  Roster().GetEquipmentItem(Type::Thunder)->isPrepareEvolution = true;
  ASSERT_TRUE(Roster().EvolutionEquipment(Type::Thunder));
  // Collected before the game ends, as the roster is gone afterwards. The list includes the plain
  // Thunder slot that evolution replaced, so it is checked along with the equipped ones.
  std::vector<dispeller::Equipment*> slots;
  for (const auto& slot : hero->Equipments) slots.push_back(slot.get());

  Roster().OnGameEnd();
  // Must come before the next `Roster()` call, which would create a new instance and hide whether
  // the old one was dropped.
  EXPECT_FALSE(EquipmentManager::HasInstance());
  for (dispeller::Equipment* slot : slots) EXPECT_FALSE(slot->isEquiped);
  EXPECT_EQ(scheduler->LaneCount(dispeller::ActiveType::Equipment), 0u);
  EXPECT_TRUE(dispeller::HeldItems::CurrentWeapons().empty());

  // This call starts the next run's roster, so the level, evolution and prepared flag of the last
  // run must all be back at their defaults.
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Thunder), 0);
  EXPECT_FALSE(Roster().IsEquipmentRevolution(Type::Thunder));
  EXPECT_FALSE(Roster().GetEquipmentItem(Type::Thunder)->isPrepareEvolution);
  EXPECT_TRUE(Roster().GetActivingEquipmentItems().empty());
}

TEST_F(EquipmentManagerTest, WithoutAHeroNothingIsAdded) {
  // With no hero there is no owner to put a slot on; the add must fail with an error in the log
  // and leave the level at 0.
  scene->charactor = nullptr;
  engine::LogCapture capture;
  EXPECT_FALSE(Roster().AddEquipment(Type::Knife));
  EXPECT_EQ(Roster().GetEquipmentLevel(Type::Knife), 0);
  EXPECT_FALSE(capture.Errors().empty());
}

}  // namespace
