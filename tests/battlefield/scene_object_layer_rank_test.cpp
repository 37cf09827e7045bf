/*
 * Checks how battlefield objects are put in drawing order. The first test compares the sort keys
 * made from heights pair by pair with the heights themselves; the second builds a small map, runs
 * frames and reads the order of the ground's children, where an earlier child is drawn beneath a
 * later one. The scene manager's lists decide which group a child belongs to, so they have to be
 * filled before the first frame runs.
 */
#include "battlefield/scene_object_layer_rank.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Heights of both signs, repeated values, both zeros, infinities and not-a-number: ordering the
// keys is ordering the heights (not-a-number as +infinity, the zeros as one height).
TEST_F(SceneObjectLayerRankTest, KeysOrderLikeTheHeights) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> heights = {30,  -5,      30,    std::nanf(""), 10,    -0.0f, 0.0f, -inf,
                                      inf, -1e-30f, 1e30f, -3.5f,         -3.5f, 0.75f, -0.0f};
  std::vector<GameObject*> items;
  for (size_t i = 0; i < heights.size(); ++i)
    items.push_back(At(("o" + std::to_string(i)).c_str(), heights[i]));
  // States the expected order in plain floats. Not-a-number becomes +infinity because comparing it
  // directly would be false both ways, and −0 and 0 already compare equal.
  auto height = [](GameObject* o) {
    const float y = o->rect.anchoredPosition.y;
    return std::isnan(y) ? std::numeric_limits<float>::infinity() : y;
  };
  // Compares each pair in both directions, and each object with itself. Equal heights therefore
  // need equal keys: with 30 and 30, neither key may be less than the other.
  for (GameObject* a : items)
    for (GameObject* b : items)
      EXPECT_EQ(SceneObjectLayerRank::Key(*a) < SceneObjectLayerRank::Key(*b),
                height(a) < height(b))
          << a->name << " against " << b->name;
}

TEST_F(SceneObjectLayerRankTest, MapDrawsHigherObjectsFirstAndPickupsUnderEverything) {
  GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  auto* scene = GameObject::Create("MySceneManager")->AddComponent<MySceneManager>();
  GameObject* root = GameObject::Create("MapView");
  root->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  auto* map = root->AddComponent<MapView>();
  GameObject* ground = GameObject::Create("groud", root);
  map->groud = ground->ref();

  // Stands in none of the scene's lists, so it has no rank and ends up after the ranked children
  // although it was created first.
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

  // Monsters, building, hero, chest and sign share one ranking by height, whatever list they come
  // from: 300, 120, 50, 0, −100, −300.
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
  // Pickups ignore height: exp1 at 500 still lies under everything ranked. Experience points come
  // before drops, and the later entry of their list comes first, hence exp2 before exp1.
  EXPECT_EQ(Names(order),
            (std::vector<std::string>{"exp2", "exp1", "drop", "monsterHigh", "building", "sign",
                                      "hero", "monsterLow", "chest", "txt"}));

  // Moving objects are re-sorted every frame.
  low->rect.anchoredPosition.y = 1000;
  Frames(1);
  // Index 3 is the first place after the three pickups; at 1000 the monster now outranks
  // monsterHigh at 300.
  EXPECT_EQ(ground->GetChild(3), low);
}

}  // namespace
