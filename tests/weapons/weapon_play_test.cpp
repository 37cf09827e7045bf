// Every weapon, plain and evolved, at its highest level firing for a while into a standing crowd:
// what normal play of a weapon writes to the log.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "weapon_field_world.h"
#include "weapons/equipment_factory.h"
#include "weapons/equipment_type.h"
#include "weapons/weapon_families.h"

namespace {

using dispeller::EquipmentType;

class WeaponPlayTest : public WeaponFieldWorld,
                       public ::testing::WithParamInterface<std::pair<EquipmentType, bool>> {
 protected:
  void SetUp() override {
    WeaponFieldWorld::SetUp();
    dispeller::RegisterProjectileWeapons();
    dispeller::RegisterBurstWeapons();
  }
};

TEST_P(WeaponPlayTest, FiresForSecondsWithoutAnyFailureLine) {
  const auto [type, evolved] = GetParam();
  for (int i = 0; i < 12; ++i)
    MonsterAt({static_cast<float>(150 + 40 * i), static_cast<float>(i % 2 == 0 ? 80 : -80)});
  engine::LogCapture capture;
  dispeller::Equipment* slot =
      dispeller::EquipmentFactory::Make(type, evolved, *hero->gameObject());
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->Equip(hero, 8));
  Steps(80);  // 20 s of game time: several cooldowns, strikes and endings of every kind
  EXPECT_FALSE(capture.Contains("失败")) << capture.Texts().back();
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
}

std::vector<std::pair<EquipmentType, bool>> EveryWeapon() {
  std::vector<std::pair<EquipmentType, bool>> weapons;
  for (EquipmentType type : dispeller::kEquipmentTypes) {
    weapons.emplace_back(type, false);
    if (dispeller::CanEvolve(type)) weapons.emplace_back(type, true);
  }
  return weapons;
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, WeaponPlayTest, ::testing::ValuesIn(EveryWeapon()),
                         [](const ::testing::TestParamInfo<std::pair<EquipmentType, bool>>& info) {
                           return dispeller::EquipmentTypeName(info.param.first) +
                                  (info.param.second ? "Evolved" : "");
                         });

}  // namespace
