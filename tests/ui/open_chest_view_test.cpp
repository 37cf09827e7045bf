#include "ui/open_chest_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "platform/engine/log.h"
#include "profile/statistics.h"
#include "weapons/equipment_item.h"
#include "weapons/weapon_components.h"

using namespace dispeller;
using Type = dispeller::EquipmentType;

namespace {

constexpr int32_t kGold = OpenChestView::kGoldChest;
constexpr int32_t kNormal = OpenChestView::kNormalChest;

// A run on the built assets with a hero and the real chest view; the clock is paused as the
// hero's pickup leaves it. Luck and the Gold statistic come from a test bonus source.
class OpenChestViewTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    GameConfigManager::Instance().LoadConfig("Data", "skill");
    RegisterWeaponComponents();
    ASSERT_NE(PlaceHero(), nullptr);
    PlayerProperty::SetBonusSource([this](const std::string& stat) {
      return stat == "Luck" ? luck : stat == "Gold" ? goldBonus : 0.0f;
    });
    Statistics::Instance().Gold = 0;
    OpenChestView::ShowRewardedAdvert = [this](const std::string& placement,
                                               std::function<void()> onReward) {
      placements.push_back(placement);
      pendingReward = std::move(onReward);
    };
  }

  // The weapon of `type` owned at `level` (0 leaves it unowned).
  static void Own(Type type, int level) {
    for (int i = 0; i < level; ++i) EquipmentManager::Instance().UpgradeEquipment(type);
    ASSERT_EQ(EquipmentManager::Instance().GetEquipmentLevel(type), level);
  }
  static int Level(Type type) { return EquipmentManager::Instance().GetEquipmentLevel(type); }

  OpenChestView* Open(int32_t type) {
    TimeManager::Instance().Pause();
    auto* view = dynamic_cast<OpenChestView*>(
        UIManager::Instance().OpenViewAni("OpenChestView", 30, ViewAniType::ChainDown, {type}));
    EXPECT_NE(view, nullptr);
    Steps(4);  // the slide-in
    return view;
  }
  static void Tap(OpenChestView* view) { view->Btn_Chest->Click(); }
  static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }
  static bool SlotShown(OpenChestView* view, int i) { return view->EquipmentGets[i]->activeSelf(); }
  static bool ClockRuns() { return TimeManager::Instance().updating; }

  float luck = 0;
  float goldBonus = 0;
  std::vector<std::string> placements;
  std::function<void()> pendingReward;
};

TEST_F(OpenChestViewTest, GoldChestOffersOnlyUpgradableWeaponsAndGrantsThemAfterTheAdvert) {
  Own(Type::Knife, 3);
  Own(Type::Axe, 8);
  OpenChestView* view = Open(kGold);
  Tap(view);

  EXPECT_TRUE(SlotShown(view, 0));
  EXPECT_FALSE(SlotShown(view, 1));
  EXPECT_FALSE(SlotShown(view, 2));
  EXPECT_EQ(view->ClaimingEquipments, std::vector<Type>{Type::Knife});
  EXPECT_EQ(Level(Type::Knife), 3) << "nothing is granted before the advert";
  EXPECT_TRUE(Shown(view->Btn_ADToGet));
  EXPECT_TRUE(Shown(view->Btn_NoThanks));
  EXPECT_FALSE(Shown(view->Btn_OK));

  const int32_t coins = view->GetCoinNum;
  view->Btn_ADToGet->Click();
  ASSERT_EQ(placements, std::vector<std::string>{"GetGoldChest"});
  EXPECT_FALSE(ClockRuns());
  pendingReward();
  EXPECT_TRUE(ClockRuns());
  EXPECT_EQ(Level(Type::Knife), 4);
  EXPECT_EQ(Level(Type::Axe), 8);
  EXPECT_EQ(Statistics::Instance().Gold, coins);

  pendingReward();  // a second report of the same advert pays nothing more
  EXPECT_EQ(Level(Type::Knife), 4);
  EXPECT_EQ(Statistics::Instance().Gold, coins);
  Steps(4);
  EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(OpenChestViewTest, DecliningAGoldChestGivesNothingAndALateAdvertCannotPay) {
  Own(Type::Knife, 3);
  OpenChestView* view = Open(kGold);
  Tap(view);
  view->Btn_ADToGet->Click();
  view->Btn_NoThanks->Click();  // still locked right after the advert tap
  EXPECT_FALSE(ClockRuns());
  Steps(1);
  view->Btn_NoThanks->Click();
  EXPECT_TRUE(ClockRuns());
  pendingReward();  // the advert reports after the chest was declined
  EXPECT_EQ(Level(Type::Knife), 3);
  EXPECT_EQ(Statistics::Instance().Gold, 0);
}

// Which reward a chest gives for a weapon in a given state.
struct EvolutionCase {
  const char* name;
  int level;
  bool prepared;
  bool evolved;
  bool expectEvolution;
  bool expectUpgradeOffer;
};

TEST_F(OpenChestViewTest, EvolutionOnlyForAPreparedFullLevelWeaponNotYetEvolved) {
  const EvolutionCase cases[] = {
      {"ready", 8, true, false, true, false},
      {"not prepared", 8, false, false, false, false},
      {"below full level", 7, true, false, false, true},
      {"already evolved", 8, true, true, false, false},
  };
  for (const EvolutionCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (EquipmentManager::HasInstance()) EquipmentManager::Instance().OnGameEnd();
    Own(Type::Knife, 2);
    Own(Type::Axe, c.level);
    auto axe = EquipmentManager::Instance().GetEquipmentItem(Type::Axe);
    axe->isPrepareEvolution = c.prepared;
    if (c.evolved) {
      ASSERT_TRUE(EquipmentManager::Instance().EvolutionEquipment(Type::Axe));
    }

    OpenChestView* view = Open(kGold);
    Tap(view);
    EXPECT_EQ(axe->isEvolution, c.expectEvolution || c.evolved);
    EXPECT_EQ(view->Img_Evolution->gameObject()->activeSelf(), c.expectEvolution);
    // An evolution is the single reward, given at once, and the chest is then taken with OK.
    EXPECT_EQ(Shown(view->Btn_OK), c.expectEvolution);
    EXPECT_EQ(Shown(view->Btn_ADToGet), !c.expectEvolution);
    EXPECT_EQ(SlotShown(view, 1), !c.expectEvolution && c.expectUpgradeOffer);
    // Candidates in weapon order: Axe comes before Knife.
    std::vector<Type> offered;
    if (c.expectUpgradeOffer) offered.push_back(Type::Axe);
    if (!c.expectEvolution) offered.push_back(Type::Knife);
    EXPECT_EQ(view->ClaimingEquipments, offered);
    EXPECT_EQ(Level(Type::Knife), 2);
    view->Btn_NoThanks->Click();
    view->Btn_OK->Click();
    Steps(4);
  }
}

TEST_F(OpenChestViewTest, NormalChestUpgradeChanceFollowsLuckAndTheSeededDraw) {
  struct LuckCase {
    float luck;
    int always;  // 1 every opening, 0 never, -1 decided by the first draw against 0.5
  };
  const LuckCase cases[] = {{0, -1}, {100, 1}, {150, 1}, {-100, 0}, {-150, 0}};
  for (const LuckCase& c : cases) {
    luck = c.luck;
    int upgrades = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "luck " << c.luck << " seed " << seed);
      if (EquipmentManager::HasInstance()) EquipmentManager::Instance().OnGameEnd();
      Own(Type::Knife, 3);
      OpenChestView* view = Open(kNormal);
      engine::Random::InitState(seed);
      const bool firstDrawWins = engine::Random::Value() < 0.5f;
      engine::Random::InitState(seed);
      Tap(view);
      const bool upgraded = Level(Type::Knife) == 4;
      EXPECT_EQ(upgraded, c.always == -1 ? firstDrawWins : c.always == 1);
      EXPECT_EQ(SlotShown(view, 0), upgraded);
      EXPECT_TRUE(Shown(view->Btn_OK));
      upgrades += upgraded;
      view->Btn_OK->Click();
      Steps(4);
    }
    if (c.always == -1) {
      EXPECT_GT(upgrades, 5);
      EXPECT_LT(upgrades, 35);
    }
  }
}

TEST_F(OpenChestViewTest, GoldIsRaisedByTheGoldStatisticCountsUpAndIsPaidOnOK) {
  struct GoldCase {
    int32_t type;
    int k;
    float goldBonus;
    int32_t coins;
  };
  // No weapon is owned and luck is −100, so the gold draw is the chest's first draw.
  const GoldCase cases[] = {
      {kNormal, 2, 10, 880}, {kNormal, 0, 0, 200}, {kNormal, 6, 0, 2000}, {kGold, 6, 0, 6000},
      {kGold, 0, 25, 750},
  };
  luck = -100;
  int32_t paid = 0;
  for (const GoldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " k " << c.k);
    goldBonus = c.goldBonus;
    OpenChestView* view = Open(c.type);
    ASSERT_TRUE(SeedForFirstDraw(0, 7, c.k));
    Tap(view);
    EXPECT_EQ(view->GetCoinNum, c.coins);
    EXPECT_EQ(view->Txt_CoinNum->text, "×0");
    Steps(6);  // 1.5 s of the 3 s count: 1 − 0.5³ of the sum
    EXPECT_EQ(view->Txt_CoinNum->text, "×" + std::to_string((c.coins * 7 + 7) / 8));
    Steps(6);
    EXPECT_EQ(view->Txt_CoinNum->text, "×" + std::to_string(c.coins));
    EXPECT_TRUE(view->CoinAniFunc.key().empty());
    EXPECT_EQ(Statistics::Instance().Gold, paid) << "nothing is paid before the chest is taken";
    if (c.type == kGold) {
      view->Btn_ADToGet->Click();
      pendingReward();
    } else {
      view->Btn_OK->Click();
      view->Btn_OK->Click();
    }
    paid += c.coins;
    EXPECT_EQ(Statistics::Instance().Gold, paid);
    EXPECT_TRUE(ClockRuns());
    Steps(4);
  }
}

TEST_F(OpenChestViewTest, UnknownChestTypeOpensAsANormalChest) {
  engine::LogCapture capture;
  OpenChestView* view = Open(7);
  EXPECT_EQ(view->chestType, kNormal);
  EXPECT_TRUE(view->ChestClose_normal->activeSelf());
  EXPECT_FALSE(view->ChestClose_gold->activeSelf());
  EXPECT_TRUE(capture.Contains("宝箱类型无效：7"));
}

}  // namespace
