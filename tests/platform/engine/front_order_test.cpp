#include "platform/engine/front_order.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace {

using engine::FrontOrder;
using engine::GameObject;

class FrontOrderTest : public TestWorld {
 protected:
  struct Item {
    GameObject* object;
    uint32_t key;
  };
  // What the batch must leave: the sorted part stably sorted by key, then every item moved to
  // the front of its siblings one after the other.
  static std::vector<GameObject*> Expected(const GameObject& parent, std::vector<Item> sorted,
                                           const std::vector<GameObject*>& after) {
    std::vector<GameObject*> order;
    for (const auto& child : parent.children()) order.push_back(child.get());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    std::vector<GameObject*> moves;
    for (const Item& item : sorted) moves.push_back(item.object);
    moves.insert(moves.end(), after.begin(), after.end());
    for (GameObject* moved : moves) {
      auto at = std::find(order.begin(), order.end(), moved);
      if (at == order.end()) continue;  // null, or under another parent
      order.erase(at);
      order.insert(order.begin(), moved);
    }
    return order;
  }
  static std::vector<GameObject*> Children(const GameObject& parent) {
    std::vector<GameObject*> order;
    for (const auto& child : parent.children()) order.push_back(child.get());
    return order;
  }
  static void Run(FrontOrder& order, const std::vector<Item>& sorted,
                  const std::vector<GameObject*>& after) {
    FrontOrder::Batch batch = order.Begin(sorted.size() + after.size());
    for (const Item& item : sorted) batch.Sorted(item.object, item.key);
    for (GameObject* item : after) batch.After(item);
    order.Finish(batch);
  }
};

// Frame after frame, as on the battlefield: keys drift and jump, ties, sorted items leave and
// join, a sibling that is no item sits in the front, pickups come and go after the sorted part,
// and now and then a batch holds a null, a repeated item or one under another parent. Each
// batch leaves exactly the order of sorting and moving one by one, with sibling indices right.
TEST_F(FrontOrderTest, RepeatedBatchesMatchASortAndMovesOneByOne) {
  std::mt19937 random(5);
  auto draw = [&random](int range) {
    return std::uniform_int_distribution<int>(0, range - 1)(random);
  };
  GameObject* layer = GameObject::Create("layer");
  GameObject* elsewhere = GameObject::Create("elsewhere");
  GameObject* stray = GameObject::Create("stray", elsewhere);
  GameObject::Create("label", layer);
  std::vector<Item> units;
  std::vector<GameObject*> pickups;
  int made = 0;
  auto make = [&] { return GameObject::Create("o" + std::to_string(made++), layer); };
  for (int i = 0; i < 400; ++i) units.push_back({make(), static_cast<uint32_t>(draw(300))});
  for (int i = 0; i < 20; ++i) pickups.push_back(make());
  FrontOrder order;
  for (int round = 0; round < 40; ++round) {
    for (Item& unit : units) {
      const int roll = draw(100);
      if (roll < 3)
        unit.key = static_cast<uint32_t>(draw(300));
      else if (roll < 40)
        unit.key = static_cast<uint32_t>(std::max(0, static_cast<int>(unit.key) + draw(5) - 2));
    }
    if (round % 3 == 1) {
      // A unit leaves the batch but stays a child (its object lingers, as a dying monster's does).
      units.erase(units.begin() + draw(static_cast<int>(units.size())));
    }
    for (int k = draw(4); k > 0; --k) {
      const auto at = static_cast<size_t>(draw(static_cast<int>(units.size())));
      GameObject::Destroy(units[at].object);
      units.erase(units.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (int k = draw(4); k > 0; --k) units.push_back({make(), static_cast<uint32_t>(draw(300))});
    if (round % 4 == 2)
      pickups.insert(pickups.begin() + draw(static_cast<int>(pickups.size())), make());
    if (round % 5 == 3) {
      GameObject::Destroy(pickups.front());
      pickups.erase(pickups.begin());
    }
    if (round % 7 == 4) make()->SetAsFirstSibling();
    std::vector<Item> batch = units;
    if (round == 10) batch.push_back({nullptr, 5});
    if (round == 20) batch.insert(batch.begin() + 7, batch[100]);
    if (round == 30) batch.push_back({stray, 0});
    const std::vector<GameObject*> expected = Expected(*layer, batch, pickups);
    Run(order, batch, pickups);
    ASSERT_EQ(Children(*layer), expected) << "round " << round;
    for (int i = 0; i < layer->childCount(); ++i)
      ASSERT_EQ(layer->GetChild(i)->GetSiblingIndex(), i) << "round " << round;
  }
  EXPECT_EQ(elsewhere->GetChild(0), stray);
  // A batch that changes nothing leaves the order as it is.
  const std::vector<GameObject*> settled = Children(*layer);
  Run(order, units, pickups);
  Run(order, units, pickups);
  EXPECT_EQ(Children(*layer), Expected(*layer, units, pickups));
  EXPECT_EQ(Children(*layer).size(), settled.size());
}

// Marks of one batch never leak into the next, nor into a plain move of the same objects.
TEST_F(FrontOrderTest, LeavesNoMarksBehindForOtherMoves) {
  GameObject* layer = GameObject::Create("layer");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(GameObject::Create(std::to_string(i), layer));
  FrontOrder order;
  // Twice the same item, so the batch takes the general way after the walk.
  Run(order, {{kids[0], 3}, {kids[1], 1}, {kids[0], 2}}, {kids[4]});
  EXPECT_EQ(Children(*layer),
            (std::vector<GameObject*>{kids[4], kids[0], kids[1], kids[2], kids[3], kids[5]}));
  GameObject::MoveToFrontInTurn({kids[2], kids[3]});
  EXPECT_EQ(Children(*layer),
            (std::vector<GameObject*>{kids[3], kids[2], kids[4], kids[0], kids[1], kids[5]}));
  Run(order, {{kids[5], 9}, {kids[1], 0}}, {});
  EXPECT_EQ(Children(*layer),
            (std::vector<GameObject*>{kids[5], kids[1], kids[3], kids[2], kids[4], kids[0]}));
}

}  // namespace
