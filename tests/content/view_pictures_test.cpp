// What the layouts draw where a player looks: pictures that match the state they show and marks
// placed where they can be seen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

json Layout(const std::string& path) {
  std::ifstream in(std::string(DISPELLER_SOURCE_DIR "/assets/") + path + ".json");
  return json::parse(in);
}

// The first object named `name`, depth first; null when there is none.
const json* Find(const json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (const json& child : node["children"])
      if (const json* found = Find(child, name)) return found;
  return nullptr;
}

// Every picture drawn by `node` and below it.
void Sprites(const json& node, std::vector<std::string>& out) {
  if (node.contains("components"))
    for (const json& c : node["components"])
      if (c.contains("sprite")) out.push_back(c["sprite"]);
  if (node.contains("children"))
    for (const json& child : node["children"]) Sprites(child, out);
}

std::vector<std::string> SpritesOf(const json& layout, const std::string& name) {
  std::vector<std::string> sprites;
  const json* node = Find(layout, name);
  EXPECT_NE(node, nullptr) << name;
  if (node) Sprites(*node, sprites);
  return sprites;
}

bool Has(const std::vector<std::string>& sprites, const std::string& sprite) {
  return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

TEST(ViewPictures, AnOpenedChestIsDrawnOpenAndEveryAdvertButtonCarriesTheAdvertMark) {
  const json chest = Layout("UI/OpenChestView");
  for (const char* kind : {"gold", "normal"}) {
    const auto open = SpritesOf(chest, std::string("ChestOpen_") + kind);
    for (const std::string& closedPicture : SpritesOf(chest, std::string("ChestClose_") + kind)) {
      if (closedPicture.starts_with("Item/")) {
        EXPECT_FALSE(Has(open, closedPicture)) << kind << " opened shows " << closedPicture;
      }
    }
  }
  struct Button {
    const char* layout;
    const char* name;
  };
  for (Button b : {Button{"UI/SelectSkillView", "Btn_Rerandom"}, Button{"UI/OpenChestView", "Btn_ADToGet"},
                   Button{"UI/ChapterEndView", "Btn_Rebirth"}}) {
    const auto sprites = SpritesOf(Layout(b.layout), b.name);
    EXPECT_TRUE(Has(sprites, "UI/Icon/ad")) << b.name;
    EXPECT_FALSE(Has(sprites, "UI/Icon/gem")) << b.name << ": a diamond, though it plays an advert";
  }
}

TEST(ViewPictures, MarksLieWhereTheyCanBeSeen) {
  // The evolution mark of a weapon slot is drawn over the icon, which would hide it.
  const json slot = Layout("UI/Templates/SkillItem");
  int icon = -1, mark = -1;
  for (size_t i = 0; i < slot["children"].size(); ++i) {
    const std::string name = slot["children"][i].value("name", "");
    if (name == "Img_Icon") icon = static_cast<int>(i);
    if (name == "Img_Evolution") mark = static_cast<int>(i);
  }
  ASSERT_GE(icon, 0);
  EXPECT_GT(mark, icon);

  // The boss banner, hung from the top of the 1920-pixel screen, ends above the middle third
  // where the hero fights.
  const json hud = Layout("UI/GamingView");
  const json* banner = Find(hud, "BossIncoming");
  ASSERT_NE(banner, nullptr);
  const json& rect = (*banner)["rect"];
  ASSERT_EQ(rect["anchor"], json::array({0.5, 1}));
  ASSERT_EQ(rect["pivot"], json::array({0.5, 1}));
  const float bottomFromTop = -rect["pos"][1].get<float>() + rect["size"][1].get<float>();
  EXPECT_LE(bottomFromTop, 1920.0f / 3);
}

}  // namespace
