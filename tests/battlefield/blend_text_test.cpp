/*
 * Checks the numbers that float over the battlefield: how a copy of the map's text template is
 * dressed, how it rises, fades and goes, and which map it is taken from. SetUp leaves the manager
 * without a map, so a test calls MakeMap before it asks BlendText for a number. BlendText is one
 * shared instance that lives on from map to map, so later numbers have to follow whichever map is
 * current.
 */
#include "battlefield/blend_text.h"

#include <string>

#include "battlefield/map_view.h"
#include "battlefield/my_scene_manager.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "support/test_world.h"

using namespace dispeller;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Frames of 1/16 s: tween ends land exactly on frame times.
constexpr float kFrame = 0.0625f;

class BlendTextTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    scene = GameObject::Create("MySceneManager")->AddComponent<MySceneManager>();
  }

  /// A map view whose number template is deliberately scaled and turned: copies must not be.
  MapView* MakeMap() {
    GameObject* root = GameObject::Create("MapView");
    root->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    auto* map = root->AddComponent<MapView>();
    GameObject* ground = GameObject::Create("groud", root);
    GameObject* txt = GameObject::Create("txt", ground);
    auto* label = txt->AddComponent<engine::Text>();
    label->outline = true;
    txt->rect.localScale = {2, 2, 1};
    txt->rect.localEulerAngles = {0, 0, 30};
    txt->SetActive(false);
    // The parent for new numbers and the label they are copied from are linked by hand, as no map
    // is loaded here.
    map->groud = ground->ref();
    map->txt = label->RefAs<engine::Text>();
    scene->mapView = map->RefAs<MapView>();
    return map;
  }

  MySceneManager* scene = nullptr;
};

TEST_F(BlendTextTest, NumberRisesFortyThenDriftsToSixtyWhileFadingAndIsDestroyed) {
  MapView* map = MakeMap();
  GameObject* number = BlendText::Instance().GenerateNumber({100, 200}, 44, Color::red(), "-7");
  ASSERT_NE(number, nullptr);
  // The number destroys itself at the end, so the raw pointers are good only while this handle is
  // valid; the last check asks the handle alone.
  engine::Ref<GameObject> ref = number->ref();
  auto* label = number->GetComponent<engine::Text>();
  EXPECT_EQ(number->parent(), map->groud.get());
  EXPECT_TRUE(number->activeSelf());
  EXPECT_EQ(number->rect.localScale.x, 1);
  EXPECT_EQ(number->rect.localEulerAngles.z, 0);
  EXPECT_EQ(label->text, "-7");
  EXPECT_EQ(label->fontSize, 44);
  EXPECT_EQ(label->color, Color::red());
  EXPECT_TRUE(label->outline);
  EXPECT_FALSE(map->txt->gameObject()->activeSelf());
  EXPECT_EQ(map->txt->gameObject()->rect.localScale.x, 2);

  Frames(1, kFrame);
  EXPECT_GT(number->rect.anchoredPosition.y, 200);
  EXPECT_LT(number->rect.anchoredPosition.y, 240);
  // Five frames in all make 0.3125 s, by when the rise of 40 is complete and the fade has not
  // begun.
  Frames(4, kFrame);  // 0.3125 s
  EXPECT_EQ(number->rect.anchoredPosition.y, 240);
  EXPECT_EQ(number->rect.anchoredPosition.x, 100);
  EXPECT_EQ(label->color.a, 1);

  // Seven frames make 0.4375 s, inside the second leg from 240 to 260, where moving and fading run
  // together.
  Frames(2, kFrame);
  EXPECT_GT(number->rect.anchoredPosition.y, 240);
  EXPECT_LT(label->color.a, 1);
  EXPECT_GT(label->color.a, 0);
  Frames(3, kFrame);  // 0.625 s: risen to +60, the fade not over yet
  EXPECT_EQ(number->rect.anchoredPosition.y, 260);
  ASSERT_TRUE(ref.IsValid());
  EXPECT_GT(label->color.a, 0);
  Frames(1, kFrame);  // 0.6875 s
  EXPECT_FALSE(ref.IsValid());
}

TEST_F(BlendTextTest, DamageNumbersAreSizeThirtyAndWhiteUnlessColoured) {
  MakeMap();
  const Color green{0, 1, 0, 1};
  // All four numbers are made before the first is checked and no frame runs in between, so none
  // has started to fade and the colours compare exactly.
  const struct {
    GameObject* number;
    const char* text;
    Color color;
  } cases[] = {
      {BlendText::Instance().GenerateNumberByDamage({0, 0}, 25), "25", Color::white()},
      {BlendText::Instance().GenerateNumberByDamage({0, 0}, -3, green), "-3", green},
      {BlendText::Instance().GenerateNumberByDamage({0, 0}, std::string("Miss")), "Miss",
       Color::white()},
      {BlendText::Instance().GenerateNumberByDamage({0, 0}, std::string("+30"), green), "+30",
       green},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.number, nullptr) << c.text;
    auto* label = c.number->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->fontSize, 30) << c.text;
    EXPECT_EQ(label->color, c.color) << c.text;
  }
}

TEST_F(BlendTextTest, FollowsTheMapOfTheCurrentRunAndReportsAMissingTemplate) {
  MapView* first = MakeMap();
  ASSERT_NE(BlendText::Instance().GenerateNumberByDamage({0, 0}, 1), nullptr);
  // The shared BlendText outlives this map; with the template gone the next call has to return
  // null and log, not copy a dead label.
  GameObject::Destroy(first->gameObject());

  engine::LogCapture capture;
  EXPECT_EQ(BlendText::Instance().GenerateNumberByDamage({0, 0}, 1), nullptr);
  EXPECT_TRUE(capture.Contains("找不到地图的数字模板 txt"));

  MapView* second = MakeMap();
  GameObject* number = BlendText::Instance().GenerateNumberByDamage({0, 0}, 2);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->parent(), second->groud.get());
}

}  // namespace
