#include "ui/select_skill_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battlefield/battlefield_scene_world.h"
#include "platform/engine/log.h"
#include "platform/engine/strings.h"
#include "progression/bonus.h"
#include "weapons/held_item_rows.h"

using namespace dispeller;

namespace {

/// The real layout and tables on the built assets, no hero: weapons are "owned" by listing their
/// roster entries as active, which is all the choice reads.
class SelectSkillViewTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    GameConfigManager::Instance().LoadConfig("Data", "bonus");
    Bonus::DestroyInstance();
    roster().Init();
  }
  static EquipmentManager& roster() { return EquipmentManager::Instance(); }
  static void SetWeapon(EquipmentType type, int level) {
    auto item = roster().GetEquipmentItem(type);
    item->level = level;
    if (level > 0) roster().ActivingEquipmentItems.push_back(item);
  }
  static void SetItem(BonusType type, int level) {
    ASSERT_TRUE(Bonus::Instance().BonusItems.at(type).SetLevel(level));
    Bonus::Instance().UpdateData();
  }
  /// Everything at its maximum except what the test raises again.
  static void MaxEverything() {
    for (EquipmentType type : kEquipmentTypes) SetWeapon(type, 8);
    for (BonusType type : kBonusTypes) SetItem(type, Bonus::Instance().GetBonusMaxLevel(type));
  }
  SelectSkillView* OpenChoice() {
    TimeManager::Instance().Pause();
    return dynamic_cast<SelectSkillView*>(UIManager::Instance().OpenView("SelectSkillView", 40));
  }
  static bool Shown(engine::GameObject* card, const char* name) {
    engine::GameObject* object = card->FindDeep(name);
    return object && object->activeSelf();
  }
};

TEST_F(SelectSkillViewTest, CandidateWeightsAndExclusions) {
  SetWeapon(EquipmentType::Knife, 3);
  SetWeapon(EquipmentType::Axe, 8);
  SetItem(BonusType::CDR, 1);
  SetItem(BonusType::Damage, Bonus::Instance().GetBonusMaxLevel(BonusType::Damage));
  const auto candidates = SelectSkillView::CollectCandidates();
  // 15 weapons − Axe at max, then 14 items − Damage at max; weapons first.
  ASSERT_EQ(candidates.size(), 14u + 13u);
  EXPECT_NE(candidates[13].equipment, EquipmentType::none);
  EXPECT_NE(candidates[14].bonus, BonusType::none);
  for (const auto& c : candidates) {
    EXPECT_NE(c.equipment, EquipmentType::Axe);
    EXPECT_NE(c.bonus, BonusType::Damage);
    if (c.equipment == EquipmentType::Knife) EXPECT_FLOAT_EQ(c.weight, 5.0f / 8.0f);
    else if (c.bonus == BonusType::CDR) EXPECT_NEAR(c.weight, 4 * 0.7f / 6, 1e-6);
    else if (c.equipment != EquipmentType::none) EXPECT_FLOAT_EQ(c.weight, 0.2f);
    else EXPECT_FLOAT_EQ(c.weight, 0.15f);
    EXPECT_EQ(c.isUpgrade, c.equipment == EquipmentType::Knife || c.bonus == BonusType::CDR);
  }
}

TEST_F(SelectSkillViewTest, AtSevenOwnedOnlyUpgradesOfOwnedOnesAreOffered) {
  for (int i = 0; i < 7; ++i) {
    SetWeapon(kEquipmentTypes[static_cast<size_t>(i)], 1);
    SetItem(kBonusTypes[static_cast<size_t>(i)], 1);
  }
  const auto candidates = SelectSkillView::CollectCandidates();
  ASSERT_EQ(candidates.size(), 14u);
  for (const auto& c : candidates) EXPECT_TRUE(c.isUpgrade);
}

TEST_F(SelectSkillViewTest, TwoCandidatesAreBothShownWeaponFirstWithMaxMark) {
  MaxEverything();
  roster().GetEquipmentItem(EquipmentType::Knife)->level = 7;
  SetItem(BonusType::CDR, 2);
  engine::LogCapture log;
  SelectSkillView* view = OpenChoice();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->selectingEquipments.size(), 1u);
  ASSERT_EQ(view->selectingBonuses.size(), 1u);
  const auto texts = log.Texts();
  const auto weaponLine = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("随机到技能：Knife, 【升级】") != std::string::npos;
  });
  const auto itemLine = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("随机到道具：CDR, 【升级】") != std::string::npos;
  });
  ASSERT_NE(weaponLine, texts.end());
  ASSERT_NE(itemLine, texts.end());
  EXPECT_LT(weaponLine, itemLine);

  engine::GameObject* knife = view->selectingEquipments[0].get();
  EXPECT_TRUE(Shown(knife, "Txt_MAX"));
  EXPECT_FALSE(Shown(knife, "Img_Up"));
  engine::GameObject* cdr = view->selectingBonuses[0].get();
  engine::GameObject* row = cdr->FindDeep("UpgradeList")->GetChild(1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->FindDeep("Txt_Before")->GetComponent<engine::Text>()->text, "-10%");
  EXPECT_EQ(row->FindDeep("Txt_After")->GetComponent<engine::Text>()->text, "-15%");
}

TEST_F(SelectSkillViewTest, ANewItemThatEvolvesAnOwnedWeaponShowsTheMarkWithoutALevelLabel) {
  MaxEverything();
  BonusType link = BonusType::none;
  for (BonusType type : kBonusTypes)
    if (Bonus::Instance().GetEvolutionSkill(type) == EquipmentType::Axe) link = type;
  ASSERT_NE(link, BonusType::none);
  SetItem(link, 0);
  SelectSkillView* view = OpenChoice();  // everything else at its maximum: no card drawn
  ASSERT_TRUE(view);
  engine::GameObject* card = view->CreateABonusItem(link, false);  // new, and the axe is owned
  ASSERT_TRUE(card);
  EXPECT_TRUE(Shown(card, "Txt_New"));
  EXPECT_TRUE(Shown(card, "Img_EvolutionIcon"));
  for (const char* part : {"Txt_Lv", "Txt_Before", "Img_Arrow", "Txt_After", "Txt_MAX"})
    EXPECT_FALSE(Shown(card, part)) << part;
}

// Cards say what they give in the language on screen: the shield what it absorbs, an item its
// effect with a unit.
TEST_F(SelectSkillViewTest, CardsNameTheirEffectInTheChosenLanguage) {
  const struct {
    const char* language;
    const char* shieldDescription;
    const char* itemEffect;
  } cases[] = {
      {"en", "Wraps you in a shield that absorbs up to 20 damage for 5 s.", "−5 % cooldown"},
      {"zh", "护盾包裹你，在 5 秒内吸收最多 20 点伤害。", "冷却 −5 %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    engine::Strings::SetLanguage(c.language);
    // A new shield and the cooldown item; then, owned, the shield's upgrade card.
    MaxEverything();
    SetWeapon(EquipmentType::Shield, 0);
    roster().ActivingEquipmentItems.clear();
    SetItem(BonusType::CDR, 2);
    SelectSkillView* view = OpenChoice();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->selectingEquipments.size(), 1u);
    engine::GameObject* shield = view->selectingEquipments[0].get();
    EXPECT_EQ(shield->FindDeep("Txt_Description")->GetComponent<engine::Text>()->text,
              c.shieldDescription);
    engine::GameObject* item = view->selectingBonuses.at(0).get();
    EXPECT_EQ(item->FindDeep("UpgradeList")->GetChild(1)->FindDeep("Txt_Name")
                  ->GetComponent<engine::Text>()->text,
              c.itemEffect);
    UIManager::Instance().DestroyAllView();
    roster().OnGameEnd();
    roster().Init();
  }
  engine::Strings::Reset();
}

TEST_F(SelectSkillViewTest, ConfirmNeedsASelectionThenAppliesItAndResumes) {
  MaxEverything();
  SetItem(BonusType::CDR, 2);
  SelectSkillView* view = OpenChoice();
  ASSERT_TRUE(view);
  view->OnSelectClicked();
  EXPECT_FALSE(view->isUpgraded);
  EXPECT_FALSE(view->Btn_Select->interactable);
  EXPECT_EQ(Bonus::Instance().GetBonusLevel(BonusType::CDR), 2);

  view->selectingBonuses[0]->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(view->SelectedBonus, BonusType::CDR);
  EXPECT_TRUE(view->Btn_Select->interactable);
  view->OnSelectClicked();
  EXPECT_TRUE(view->isUpgraded);
  EXPECT_EQ(Bonus::Instance().GetBonusLevel(BonusType::CDR), 3);
  EXPECT_TRUE(TimeManager::Instance().updating);
  // Later taps are ignored.
  view->OnSelectClicked();
  EXPECT_EQ(Bonus::Instance().GetBonusLevel(BonusType::CDR), 3);
}

TEST_F(SelectSkillViewTest, NothingLeftToOfferStillLetsThePlayerContinue) {
  MaxEverything();
  engine::LogCapture log;
  SelectSkillView* view = OpenChoice();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->selectingEquipments.empty() && view->selectingBonuses.empty());
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_TRUE(view->Txt_NoChoice->activeSelf());
  EXPECT_FALSE(view->Btn_Rerandom->interactable);
  view->OnSelectClicked();
  EXPECT_TRUE(view->isUpgraded);
  EXPECT_TRUE(TimeManager::Instance().updating);
}

}  // namespace
