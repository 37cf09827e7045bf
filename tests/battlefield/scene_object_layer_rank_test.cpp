#include "battlefield/scene_object_layer_rank.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlefield/building.h"
#include "battlefield/charactor.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

using namespace dispeller;
using engine::GameObject;

namespace {

class SceneObjectLayerRankTest : public TestWorld {
 protected:
  static GameObject* At(const char* name, float y, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->rect.anchoredPosition = {0, y};
    return object;
  }
  static std::vector<std::string> Names(const std::vector<GameObject*>& items) {
    std::vector<std::string> names;
    for (GameObject* item : items) names.push_back(item ? item->name : "null");
    return names;
  }
};

TEST_F(SceneObjectLayerRankTest, SortsByAnchoredYAscendingKeepingTiesAndPuttingTheUnsortableLast) {
  std::vector<GameObject*> items = {
      At("a", 30), At("b", -5), nullptr, At("c", 30), At("nan", std::nanf("")), At("d", 10)};
  SceneObjectLayerRank::OrderItems(items);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"b", "d", "a", "c", "nan", "null"}));
}

// Many heights of both signs, repeated values and both zeros: the same order as a stable sort by
// comparison.
TEST_F(SceneObjectLayerRankTest, LargeBattlefieldSortsLikeAStableComparisonSort) {
  std::vector<GameObject*> items;
  uint32_t state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1664525u + 1013904223u;
    float y = static_cast<float>(static_cast<int>(state >> 20) - 2048) * 0.75f;
    if (i % 97 == 0) y = (i % 2) ? -0.0f : 0.0f;
    items.push_back(At(("o" + std::to_string(i)).c_str(), y));
  }
  std::vector<GameObject*> expected = items;
  std::stable_sort(expected.begin(), expected.end(), [](GameObject* a, GameObject* b) {
    return a->rect.anchoredPosition.y < b->rect.anchoredPosition.y;
  });
  SceneObjectLayerRank::OrderItems(items);
  EXPECT_EQ(items, expected);
}

// Frame after frame the items stand in the sibling order the last sort gave, which the sort
// starts from: small steps, far jumps, ties, objects leaving and joining, a pickup in front and
// one item under another parent still give exactly a stable sort's order.
TEST_F(SceneObjectLayerRankTest, RepeatedSortsOfMovingObjectsMatchAStableComparisonSort) {
  GameObject* ground = GameObject::Create("groud");
  GameObject* elsewhere = GameObject::Create("elsewhere");
  uint32_t state = 99;
  auto draw = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 8) % range;
  };
  std::vector<GameObject*> live;
  int made = 0;
  auto add = [&](GameObject* parent) {
    live.push_back(At(("o" + std::to_string(made++)).c_str(), static_cast<float>(draw(400)) * 0.5f,
                      parent));
  };
  for (int i = 0; i < 300; ++i) add(ground);
  add(elsewhere);
  for (int round = 0; round < 12; ++round) {
    for (GameObject* object : live) {
      float& y = object->rect.anchoredPosition.y;
      const int roll = draw(100);
      if (roll < 3) y = static_cast<float>(draw(400)) * 0.5f;  // a far jump
      else if (roll < 40) y += static_cast<float>(draw(5) - 2) * 0.5f;
    }
    for (int k = 0; k < 5; ++k) {
      const size_t at = static_cast<size_t>(draw(static_cast<int>(live.size()) - 1));
      GameObject::Destroy(live[at]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      add(ground);
    }
    if (round == 6) GameObject::Create("pickup", ground)->SetAsFirstSibling();
    std::vector<GameObject*> items = live;
    std::vector<GameObject*> expected = live;
    std::stable_sort(expected.begin(), expected.end(), [](GameObject* a, GameObject* b) {
      return a->rect.anchoredPosition.y < b->rect.anchoredPosition.y;
    });
    SceneObjectLayerRank::OrderItems(items);
    ASSERT_EQ(items, expected) << "round " << round;
    GameObject::MoveToFrontInTurn(items);
  }
}

TEST_F(SceneObjectLayerRankTest, MapDrawsHigherObjectsFirstAndPickupsUnderEverything) {
  GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  auto* scene = GameObject::Create("MySceneManager")->AddComponent<MySceneManager>();
  GameObject* root = GameObject::Create("MapView");
  root->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  auto* map = root->AddComponent<MapView>();
  GameObject* ground = GameObject::Create("groud", root);
  map->groud = ground->ref();

  GameObject::Create("txt", ground);
  GameObject* exp1 = At("exp1", 500, ground);
  GameObject* low = At("monsterLow", -100, ground);
  GameObject* drop = At("drop", -900, ground);
  GameObject* hero = At("hero", 0, ground);
  GameObject* high = At("monsterHigh", 300, ground);
  GameObject* building = At("building", 120, ground);
  GameObject* chest = At("chest", -300, ground);
  GameObject* sign = At("sign", 50, ground);
  GameObject* exp2 = At("exp2", -500, ground);

  scene->monsters = {low->AddComponent<Monster>()->RefAs<Monster>(),
                     high->AddComponent<Monster>()->RefAs<Monster>()};
  scene->buildings = {building->AddComponent<Building>()->RefAs<Building>()};
  scene->charactor = hero->AddComponent<Charactor>()->RefAs<Charactor>();
  scene->chests = {chest->ref()};
  scene->RebirthSign = sign->ref();
  scene->dropItems = {drop->ref()};
  scene->expPoints = {exp1->ref(), exp2->ref()};

  Frames(1);
  std::vector<GameObject*> order;
  for (const auto& child : ground->children()) order.push_back(child.get());
  EXPECT_EQ(Names(order),
            (std::vector<std::string>{"exp2", "exp1", "drop", "monsterHigh", "building", "sign",
                                      "hero", "monsterLow", "chest", "txt"}));

  // Moving objects are re-sorted every frame.
  low->rect.anchoredPosition.y = 1000;
  Frames(1);
  EXPECT_EQ(ground->GetChild(3), low);
}

}  // namespace
