#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "support/test_world.h"

using engine::Component;
using engine::GameObject;

namespace {

// Classes whose wanted part sits at different places from their component part: a base before
// it moves it.
struct Padding {
  virtual ~Padding() = default;
  long long filler[3] = {1, 2, 3};
};
struct MorePadding {
  virtual ~MorePadding() = default;
  long long filler[5] = {1, 2, 3, 4, 5};
};
struct Wanted : Padding, Component {
  int mark = 0;
};
struct PaddedWanted : MorePadding, Wanted {};
struct DeeperWanted : PaddedWanted {};
struct Other1 : Component {};
struct Other2 : Component {};
struct Other3 : Component {};
struct Other4 : Component {};

class ComponentLookupTest : public TestWorld {};

// Type searches give what a dynamic cast gives, however many classes they meet in turn and in
// whatever order: the right part of each object, and nothing for the other classes.
TEST_F(ComponentLookupTest, SearchesByTypeFindTheSamePartsAsADynamicCast) {
  GameObject* root = GameObject::Create("root");
  std::vector<Wanted*> expected;
  for (int round = 0; round < 3; ++round) {
    GameObject* a = GameObject::Create("a", root);
    a->AddComponent<Other1>();
    a->AddComponent<Other2>();
    expected.push_back(a->AddComponent<PaddedWanted>());
    GameObject* b = GameObject::Create("b", root);
    b->AddComponent<Other3>();
    b->AddComponent<Other4>();
    expected.push_back(b->AddComponent<Wanted>());
    GameObject* c = GameObject::Create("c", root);
    expected.push_back(c->AddComponent<DeeperWanted>());
  }
  for (size_t i = 0; i < expected.size(); ++i) expected[i]->mark = static_cast<int>(i);

  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Wanted*> found;
    root->GetComponentsInChildren(found, true);
    ASSERT_EQ(found, expected) << pass;
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i]->mark, static_cast<int>(i));
    // More classes than are remembered in turn, then the same object's few again and again.
    for (const auto& child : root->children())
      for (int again = 0; again < 3; ++again) {
        Wanted* one = child->GetComponent<Wanted>();
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one, dynamic_cast<Wanted*>(child->components().back().get()));
      }
    for (const auto& child : root->children()) {
      EXPECT_EQ(child->GetComponent<PaddedWanted>() != nullptr, child->name != "b");
      EXPECT_EQ(child->GetComponent<Other4>() != nullptr, child->name == "b");
    }
  }
}

}  // namespace
