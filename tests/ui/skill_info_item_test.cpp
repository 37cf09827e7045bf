#include "ui/skill_info_item.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/gaming_event_manager.h"
#include "platform/engine/event_system.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "profile/player.h"
#include "progression/bonus.h"
#include "ui/display_texts.h"
#include "ui/main_view.h"
#include "ui/scroll_view.h"
#include "ui/ui_components.h"
#include "ui_test_world.h"
#include "weapons/equipment_manager.h"

using namespace dispeller;
using engine::GameObject;
using engine::PointerAction;

namespace {

// The home screen from the built assets (tables and pictures included), weapons tab selected.
class SkillInfoListTest : public UiTestWorld {
 protected:
  void SetUp() override {
    UiTestWorld::SetUp();
    RegisterUiComponents();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    Player::OpenInstance(folder_.Path());
    home = dynamic_cast<MainView*>(UIManager::Instance().OpenView("MainView", 40, {1}));
    ASSERT_NE(home, nullptr);
    home->TagButtons[2]->Click();
    Frames(1);
  }
  void TearDown() override {
    UiTestWorld::TearDown();
    Player::SetCoinChangedListener(nullptr);
    Player::DropInstance();
    GamingEventManager::Instance().ClearEvents();
  }
  static std::string TextOf(GameObject* row, const char* name) {
    GameObject* object = row->FindDeep(name);
    return object ? object->GetComponent<engine::Text>()->text : "<missing>";
  }
  static bool Shown(GameObject* row, const char* name) {
    GameObject* object = row->FindDeep(name);
    return object && object->activeInHierarchy();
  }
  static bool HasIcon(GameObject* row, const char* name) {
    GameObject* object = row->FindDeep(name);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite;
  }
  GameObject* Row(EquipmentType type) const {
    return home->skillInfoItems.at(static_cast<size_t>(type) - 1).get();
  }

  MainView* home = nullptr;
};

TEST_F(SkillInfoListTest, EveryWeaponShowsWhatItIsHowFarItGoesAndWhatItBecomes) {
  const EquipmentManager& roster = EquipmentManager::Instance();
  ASSERT_EQ(home->skillInfoItems.size(), 15u);
  for (EquipmentType type : roster.GetEquipmentTypeViewList()) {
    GameObject* row = Row(type);
    SCOPED_TRACE(DisplayTexts::WeaponName(type));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->activeInHierarchy());
    EXPECT_TRUE(HasIcon(row, "Img_Icon"));
    EXPECT_EQ(TextOf(row, "Txt_Name"), DisplayTexts::WeaponName(type));
    EXPECT_EQ(TextOf(row, "Txt_Description"), DisplayTexts::WeaponDescription(type));
    EXPECT_EQ(TextOf(row, "Txt_MaxLevel"),
              "最高等级 Lv." + std::to_string(roster.GetEquipmentMaxLevel(type)));
    // Exactly one of the two: the evolution with both pictures, or the note that there is none.
    const bool evolves = EvolutionOf(type).has_value();
    EXPECT_EQ(Shown(row, "Evolution"), evolves);
    EXPECT_EQ(Shown(row, "Txt_NoEvolution"), !evolves);
    if (evolves) {
      EXPECT_TRUE(HasIcon(row, "Img_BonusIcon"));
      EXPECT_TRUE(HasIcon(row, "Img_EvolutionIcon"));
    }
  }
  // The axe evolves with the magnifier into the whirlwind axe; the missile does not evolve.
  const auto axe = EvolutionOf(EquipmentType::Axe);
  ASSERT_TRUE(axe.has_value());
  EXPECT_EQ(Bonus::Instance().GetEvolutionSkill(axe->bonus), EquipmentType::Axe);
  EXPECT_EQ(TextOf(Row(EquipmentType::Axe), "Txt_BonusName"), DisplayTexts::BonusName(axe->bonus));
  EXPECT_EQ(TextOf(Row(EquipmentType::Axe), "Txt_EvolutionName"), "狂风战斧");
  EXPECT_FALSE(EvolutionOf(EquipmentType::FollowMagic).has_value());

  // Reopening rebuilds the list rather than adding to it.
  UIManager::Instance().CloseView("MainView");
  UIManager::Instance().OpenView("MainView", 40, {1});
  EXPECT_EQ(home->skillInfoItems.size(), 15u);
}

TEST_F(SkillInfoListTest, TheListScrollsUnderTheFingerWithinItsEnds) {
  auto* list = home->gameObject()->GetComponentInChildren<ScrollView>();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->MaxOffset(), 0) << "fifteen rows should not fit";
  const engine::Vector2 start{540, 1000};
  auto pointer = [](PointerAction action, engine::Vector2 p) {
    engine::Input::PushPointer({action, 0, p});
    Frames(1);
  };
  pointer(PointerAction::Down, start);
  pointer(PointerAction::Move, {540, 1300});
  EXPECT_GT(list->Offset(), 0);
  for (float y = 1600; y <= 6000; y += 400) pointer(PointerAction::Move, {540, y});
  EXPECT_FLOAT_EQ(list->Offset(), list->MaxOffset());  // the last row stops at the bottom
  pointer(PointerAction::Up, {540, 6000});
  pointer(PointerAction::Down, start);
  for (float y = 600; y >= -6000; y -= 400) pointer(PointerAction::Move, {540, y});
  pointer(PointerAction::Up, {540, -6000});
  Frames(30);
  EXPECT_FLOAT_EQ(list->Offset(), 0);  // back at the top, not past it
}

}  // namespace
