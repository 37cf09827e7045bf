// Every weapon, plain and evolved, at its highest level firing for a while into a standing crowd:
// what normal play of a weapon writes to the log.
#include <gtest/gtest.h>

#include <cmath>

#include <sstream>
#include <string>
#include <vector>

#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "platform/engine/log.h"
#include "support/child_lines.h"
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

// The weapons' scans answer from the battlefield's grid: each weapon played into a scattered
// crowd with full scans of the monster list and with the grid must deal the same hits in the
// same order (every monster's hit points and place after every step). Each play runs in a
// child process, so that both start from the same state.
TEST_P(WeaponPlayTest, PlaysTheSameWithTheGridAsWithFullScans) {
  const auto [type, evolved] = GetParam();
  std::vector<engine::Ref<dispeller::Monster>> crowd;
  auto place = [&](float x, float y, float radius) {
    if (dispeller::Monster* monster = MonsterAt({x, y}, radius))
      crowd.push_back(monster->RefAs<dispeller::Monster>());
  };
  // A spiral of monsters from close by to far off, some beyond any weapon's reach.
  for (int i = 0; i < 48; ++i) {
    const float angle = static_cast<float>(i) * 0.9f;
    const float distance = 60.0f + 25.0f * static_cast<float>(i);
    place(distance * std::cos(angle), distance * std::sin(angle), i % 3 == 0 ? 60.0f : 30.0f);
  }
  // A tight pack, where the areas' edges cut through.
  for (int i = 0; i < 25; ++i)
    place(120.0f + 35.0f * static_cast<float>(i % 5), -260.0f + 35.0f * static_cast<float>(i / 5),
          25);
  // A row on the line the knife flies along (left of the shoot centre, before the hero moves).
  for (int i = 0; i < 4; ++i)
    place(-150.0f - 90.0f * static_cast<float>(i), 45.0f + 5.0f * static_cast<float>(i), 41);
  ASSERT_EQ(crowd.size(), 77u);
  auto play = [&, type = type, evolved = evolved](bool spatial) {
    dispeller::MySceneManager::spatialQueries = spatial;
    std::vector<std::string> steps;
    dispeller::Equipment* slot =
        dispeller::EquipmentFactory::Make(type, evolved, *hero->gameObject());
    if (!slot || !slot->Equip(hero, 8)) return steps;
    slot->UpdateRange();  // the aura's slot makes its aura here, as when the hero takes it
    for (int step = 0; step < 60; ++step) {
      Steps(1);
      std::ostringstream line;
      line.precision(9);
      for (const engine::Ref<dispeller::Monster>& ref : crowd)
        if (const dispeller::Monster* monster = ref.get())
          line << monster->Props().HP() << '@' << monster->GetCenterPosition().x << ','
               << monster->GetCenterPosition().y << ' ';
        else
          line << "gone ";
      steps.push_back(line.str());
    }
    return steps;
  };
  const auto full = testing_support::LinesFromChild([&] { return play(false); });
  const auto grid = testing_support::LinesFromChild([&] { return play(true); });
  ASSERT_TRUE(full && grid) << "a play failed";
  ASSERT_EQ(full->size(), 60u);
  ASSERT_EQ(grid->size(), full->size());
  // The shield and the homing missile hit nothing in this crowd: there is nothing to compare.
  if (full->front() == full->back()) GTEST_SKIP() << "the weapon hits nothing in this crowd";
  for (size_t i = 0; i < full->size(); ++i)
    ASSERT_EQ((*full)[i], (*grid)[i]) << "first difference after step " << i + 1;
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
