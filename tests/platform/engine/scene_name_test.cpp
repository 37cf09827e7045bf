#include "platform/engine/scene_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::SceneName;

constexpr const char* kLong = "a name longer than any small-string buffer";

// Equal names share one text while any of them lives; renaming one holder leaves the others'
// text alone, and a text whose last holder went is made afresh, intact, when asked for again.
TEST(SceneName, EqualNamesShareOneTextThatGoesWithTheLastHolder) {
  std::optional<SceneName> first;
  {
    std::string source = kLong;
    first.emplace(source);
    source.assign("overwritten");
  }
  SceneName second(std::string_view{kLong});
  SceneName copy = *first;
  EXPECT_EQ(&first->str(), &second.str());
  EXPECT_EQ(&first->str(), &copy.str());
  EXPECT_EQ(*first, second);

  copy = "other";
  EXPECT_EQ(copy, "other");
  EXPECT_EQ(*first, kLong);
  EXPECT_FALSE(copy == *first);

  first.reset();
  second = SceneName();
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(second, "");
  const SceneName again(kLong);
  EXPECT_EQ(again.str(), kLong);
  EXPECT_EQ("[" + again + "]", std::string("[") + kLong + "]");
}

class SceneNameWorld : public TestWorld {};

// Every copy of a template names its parts with the template's own texts, and renaming one
// copy's part renames only that one.
TEST_F(SceneNameWorld, CopiesOfATemplateShareTheirNames) {
  engine::RegisterEngineComponents();
  const auto tree = nlohmann::json::parse(
      std::string(R"({"name":"Rat (Clone) of the northern caves","children":[
        {"name":"icon","components":[{"type":"Image"}]},
        {"name":"shadow of the northern caves rat"}]})"));
  GameObject* a = engine::InstantiateTree(tree, "rat");
  GameObject* b = engine::InstantiateTree(tree, "rat");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&a->name.str(), &b->name.str());
  EXPECT_EQ(&a->GetChild(1)->name.str(), &b->GetChild(1)->name.str());
  EXPECT_EQ(a->FindPath("shadow of the northern caves rat"), a->GetChild(1));

  b->GetChild(1)->name = "gone";
  EXPECT_EQ(a->GetChild(1)->name, "shadow of the northern caves rat");
  EXPECT_EQ(b->FindChild("gone"), b->GetChild(1));
  EXPECT_EQ(b->FindChild("shadow of the northern caves rat"), nullptr);
  EXPECT_EQ(b->GetChild(1)->PathName(), "Rat (Clone) of the northern caves/gone");
}

}  // namespace
