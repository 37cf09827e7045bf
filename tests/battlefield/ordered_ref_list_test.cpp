#include "battlefield/ordered_ref_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace {

using dispeller::OrderedListPlace;
using dispeller::OrderedRefList;
using engine::GameObject;

// An item that keeps its place in the list, as the battlefield's monsters do.
class Item : public engine::Component {
 public:
  uint32_t& OrderedListPlaceOf() { return place; }
  int id = 0;
  uint32_t place = OrderedListPlace::kNone;
};

class OrderedRefListTest : public TestWorld {
 protected:
  Item* Make(int id) {
    auto* item = GameObject::Create("item")->AddComponent<Item>();
    item->id = id;
    return item;
  }
  static engine::Ref<Item> RefOf(Item* item) { return item->RefAs<Item>(); }
};

std::vector<int> Ids(const OrderedRefList<Item>& list) {
  std::vector<int> ids;
  for (const engine::Ref<Item>& ref : list) ids.push_back(ref.get() ? ref.get()->id : -1);
  return ids;
}

// Removals leave holes that iteration skips; adding past half holes squeezes them out, and
// every survivor is still found, removed and re-added at its new place.
TEST_F(OrderedRefListTest, KeepsTheOrderThroughRemovalsAndSqueezes) {
  OrderedRefList<Item> list;
  std::vector<Item*> made;
  for (int i = 0; i < 10; ++i) list.push_back(RefOf(made.emplace_back(Make(i))));
  for (int i : {0, 2, 3, 5, 6, 8}) list.Remove(made[i]);
  list.Remove(made[2]);  // twice: ignored
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 4, 7, 9}));
  EXPECT_EQ(list.size(), 4u);

  list.push_back(RefOf(Make(10)));  // 6 holes of 10 slots: squeezed first
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 4, 7, 9, 10}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.Contains(made[i]), i % 3 == 1 || i == 9) << i;

  list.push_back(RefOf(made[4]));  // held already: moves to the end
  list.Remove(made[7]);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 9, 10, 4}));
  EXPECT_EQ(list[1].get(), made[9]);  // squeezes, so the places move again
  list.Remove(made[9]);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 10, 4}));
  EXPECT_EQ(list.Additions(), 12u);

  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.Contains(made[1]));
  list.push_back(RefOf(made[1]));
  EXPECT_EQ(Ids(list), (std::vector<int>{1}));
}

// An item destroyed while held reads as empty, so a squeeze cannot tell it its new place: it
// is still found by its address and removed.
TEST_F(OrderedRefListTest, FindsAnItemDestroyedWhileHeldAfterASqueeze) {
  OrderedRefList<Item> list;
  Item* first = Make(0);
  Item* doomed = Make(1);
  list.push_back(RefOf(first));
  list.push_back(RefOf(doomed));
  GameObject::Destroy(doomed->gameObject());  // its memory stays to the frame's end
  list.Remove(first);
  list.Compact();  // `doomed` moves from place 1 to 0 without being told
  EXPECT_TRUE(list.Contains(doomed));
  EXPECT_EQ(list.size(), 1u);
  list.Remove(doomed);
  EXPECT_FALSE(list.Contains(doomed));
  EXPECT_TRUE(list.empty());
}

}  // namespace
