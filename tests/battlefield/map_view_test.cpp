#include "battlefield/map_view.h"

#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"

using namespace dispeller;
using engine::GameObject;
using engine::Vector2;

namespace {

TEST(MapViewGroundTest, StepsOneRepeatTowardsAHeroMoreThanOneRepeatAway) {
  struct Case {
    Vector2 ground, hero, expected;
  };
  const Case cases[] = {
      {{0, 0}, {2100, 0}, {2048, 0}},
      {{0, 0}, {2048, 0}, {0, 0}},  // exactly one repeat away: no step
      {{0, 0}, {-2100, 0}, {-2048, 0}},
      {{0, 0}, {0, 2049}, {0, 2048}},
      {{0, 0}, {0, -2048}, {0, 0}},
      {{0, 0}, {5000, -5000}, {2048, -2048}},  // both axes, one step per call
      {{2048, -2048}, {2100, -2100}, {2048, -2048}},
      {{4096, 0}, {1000, 100}, {2048, 0}},
  };
  for (const Case& c : cases) {
    Vector2 got = MapView::StepGround(c.ground, c.hero);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.hero.x << ", " << c.hero.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.hero.x << ", " << c.hero.y;
  }
}

// The real map view with a hero and monsters (battlefield fixture on the built assets).
class MapViewTest : public BattlefieldSceneWorld {
 protected:
  Vector2 GroundPos() const { return map->background->gameObject()->rect.anchoredPosition; }
};

TEST_F(MapViewTest, GroundFollowsTheHeroInRepeatStepsWhileTheDepthOrderHolds) {
  Charactor* hero = PlaceHero({2048, 0});
  ASSERT_NE(hero, nullptr);
  Monster* above = PlaceMonster({2048, 300});
  Monster* below = PlaceMonster({2048, -100});
  ASSERT_TRUE(above && below);
  Vector2& heroPos = hero->gameObject()->rect.anchoredPosition;

  TimeManager::Instance().Pause();  // the battle stands still; the map keeps working
  Steps(1);
  EXPECT_FLOAT_EQ(GroundPos().x, 0);  // 2048 away: nothing moves
  heroPos = {2100, 0};
  Steps(1);
  EXPECT_FLOAT_EQ(GroundPos().x, 2048);  // in that frame
  Steps(1);
  EXPECT_FLOAT_EQ(GroundPos().x, 2048);
  heroPos = {2100, -2200};
  Steps(1);
  EXPECT_FLOAT_EQ(GroundPos().y, -2048);
  // The ground picture stays under the ground layer, which holds the battlefield.
  EXPECT_LT(map->background->gameObject()->GetSiblingIndex(), map->groud->GetSiblingIndex());

  // Higher objects first, so lower ones cover them: monster at 300, hero, monster at -100.
  heroPos = {2048, 0};
  Steps(1);
  GameObject* ground = map->groud.get();
  EXPECT_LT(above->gameObject()->GetSiblingIndex(), hero->gameObject()->GetSiblingIndex());
  EXPECT_LT(hero->gameObject()->GetSiblingIndex(), below->gameObject()->GetSiblingIndex());
  EXPECT_EQ(ground->GetChild(0), above->gameObject());
}

}  // namespace
