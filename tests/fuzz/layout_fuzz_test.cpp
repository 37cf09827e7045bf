// Damaged layouts and templates: instantiation never crashes or throws; content errors are
// logged naming the template, the object and the field, and what can be built is built, runs
// frames and draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/update_manager.h"
#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_renderer.h"
#include "support/test_world.h"
#include "ui/ui_components.h"
#include "view/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogCapture;
using nlohmann::json;

const int kTextIterations = fuzz::Iterations(600);
const int kTreeIterations = fuzz::Iterations(600);
const int kFieldIterations = fuzz::Iterations(400);

// The path the damaged text is written to under the resource root.
const std::string kFuzzPath = "Fuzz/Layout";

struct Seed {
  std::string path;  // resource path, "UI/MainView"
  std::string text;
};

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  for (const char* folder : {"UI", "UI/Templates"})
    for (const auto& file : fuzz::FilesIn(fuzz::kShippedAssets / folder, ".json"))
      seeds.push_back(
          {std::string(folder) + "/" + file.stem().string(), testing_support::ReadFile(file)});
  return seeds;
}

// The built assets (pictures, sounds, templates) seen through a root of our own, so damaged
// text can be written beside them without touching the build.
class FuzzLayout : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::RegisterEngineComponents();
    dispeller::RegisterUiComponents();
    for (const auto& entry : fs::directory_iterator(DISPELLER_ASSETS_DIR))
      fs::create_directory_symlink(entry.path(), root_ / entry.path().filename().string());
    fs::create_directories(root_ / "Fuzz");
    engine::Resources::SetRoot(root_.Path());
    AddFrameRegistry();
    for (const Seed& seed : Seeds()) {
      json tree = json::parse(seed.text, nullptr, false);
      ASSERT_TRUE(tree.is_object()) << seed.path << " is no JSON object";
      seeds_.push_back(seed);
      trees_.push_back(std::move(tree));
    }
    ASSERT_FALSE(seeds_.empty());
  }
  // The game's frame-loop registry, which views hook into when they awake.
  static void AddFrameRegistry() {
    engine::GameObject::Create("UpdateManager")->AddComponent<dispeller::UpdateManager>();
  }

  // Whatever was built runs two frames and draws, then the scene is emptied for the next input.
  static void RunAndClear() {
    Frames(2);
    engine::DrawList list;
    engine::BuildDrawList(list);
    ClearScene();
    dispeller::UIManager::DestroyInstance();
    AddFrameRegistry();
  }

  testing_support::TempFolder root_;
  std::vector<Seed> seeds_;
  std::vector<json> trees_;
};

// What instantiating `tree` promises: an object node that names no template always gives an
// object; no object at all comes with an error line.
void ExpectBuilt(const json& tree, GameObject* root, const LogCapture& log) {
  const bool plainObject =
      tree.is_object() && !(tree.contains("template") && tree["template"].is_string());
  EXPECT_TRUE(root || !plainObject) << "an object node without a template gives an object";
  const bool named = tree.is_object() && tree.contains("name") && tree["name"].is_string();
  EXPECT_TRUE(!root || !plainObject || !named || root->name == tree["name"].get<std::string>());
  EXPECT_TRUE(root || !log.Errors().empty()) << "no object and no error line";
}

TEST_F(FuzzLayout, DamagedTextLoadsOrIsRefusedWithAnError) {
  fuzz::Mutator mutator(
      0x1A70F11E,
      {"{", "}", "[", "]", "{\"a\":", "[[", "\"name\":", "\"children\":[",
       "\"components\":[{\"type\":\"Image\"}]", "\"template\":", "\"UI/MainView\"",
       "\"Fuzz/Layout\"", "\"..\"", "null", "true", "1e38", "-1e38", "\"#GG0000\"", "\"\\u0000\""});
  int parsed = 0;
  for (int i = 0; i < kTextIterations; ++i) {
    const std::string text = mutator.Mutate(seeds_[static_cast<size_t>(i) % seeds_.size()].text);
    try {
      std::ofstream(root_ / (kFuzzPath + ".json"), std::ios::binary) << text;
      engine::Resources::ClearCache();
      LogCapture log;
      GameObject* root = engine::Instantiate(kFuzzPath);
      const json tree = json::parse(text, nullptr, false);
      if (text.size() > engine::Resources::kMaxTextBytes) {
        // Repeated tokens can grow a layout past what any real one is: refused unread.
        EXPECT_EQ(root, nullptr);
        EXPECT_TRUE(log.Contains("allowed")) << "no error line";
      } else if (tree.is_discarded()) {
        EXPECT_EQ(root, nullptr);
        EXPECT_TRUE(log.Contains("Resource \"" + kFuzzPath + "\" is not valid JSON"))
            << "no error line";
      } else {
        ++parsed;
        ExpectBuilt(tree, root, log);
      }
      RunAndClear();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
    if (fuzz::StopAtFailure(i, text)) break;
  }
  EXPECT_GT(parsed, 0) << "no damaged text was still JSON, so none reached the builder";
}

// A value nested `depth` arrays deep, built without recursion.
json DeepArray(size_t depth) {
  json value = 1;
  for (size_t i = 0; i < depth; ++i) value = json::array({std::move(value)});
  return value;
}

// Every value of a tree, found without recursion (a damaged tree may be nested very deeply).
template <class Json>
std::vector<Json*> ValuesOf(Json& tree) {
  std::vector<Json*> values, pending{&tree};
  while (!pending.empty()) {
    Json* value = pending.back();
    pending.pop_back();
    values.push_back(value);
    if (value->is_structured())
      for (auto& child : *value) pending.push_back(&child);
  }
  return values;
}

// One structural change: a value replaced by an odd one, removed, duplicated or wrapped, or a
// key that the builder reads added with a value of any kind.
void MutateTree(json& tree, fuzz::Rng& rng, const std::vector<Seed>& seeds) {
  const std::vector<json> odd = {json(nullptr),
                                 json(true),
                                 json(0),
                                 json(-1),
                                 json(std::numeric_limits<int>::max()),
                                 json(std::numeric_limits<int64_t>::min()),
                                 json(std::numeric_limits<uint64_t>::max()),
                                 json(1e38),
                                 json(-3.4e38),
                                 json(1e-40),
                                 json(""),
                                 json("#GG0000"),
                                 json("../../etc"),
                                 json("/"),
                                 json("Missing/Child"),
                                 json(kFuzzPath),
                                 json(seeds[rng.Below(seeds.size())].path),
                                 json::array(),
                                 json::array({1, 2}),
                                 json::array({json::object()}),
                                 json::object(),
                                 json::object({{"type", "Image"}}),
                                 json::object({{"template", "UI/MapView"}})};
  const std::vector<std::string> keys = {"name",    "template", "children", "components",
                                         "rect",    "layer",    "active",   "type",
                                         "enabled", "stretch",  "sprite",   "color"};
  std::vector<json*> values = ValuesOf(tree);
  json& target = *values[rng.Below(values.size())];
  switch (rng.Below(6)) {
    case 0:
      target = rng.Pick(odd);
      break;
    case 1:
      target = DeepArray(rng.OneIn(12) ? 200000 : 1 + rng.Below(40));
      break;
    case 2:  // a member removed
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, static_cast<long>(rng.Below(target.size())));
        target.erase(it.key());
      } else if (target.is_array() && !target.empty()) {
        target.erase(rng.Below(target.size()));
      }
      break;
    case 3:  // an element duplicated (children, components, references)
      if (target.is_array() && !target.empty() && target.size() < 64) {
        const json& element = target[rng.Below(target.size())];
        // Copying recurses: a very deep element is left alone.
        if (ValuesOf(element).size() < 1000) target.push_back(json(element));
      }
      break;
    case 4:
      if (target.is_object()) target[rng.Pick(keys)] = rng.Pick(odd);
      break;
    default:
      if (target.is_object()) target[rng.Pick(keys)] = DeepArray(1 + rng.Below(5));
      break;
  }
}

TEST_F(FuzzLayout, DamagedTreesBuildRunAndDraw) {
  fuzz::Rng rng(0x7EE5F11E);
  for (int i = 0; i < kTreeIterations; ++i) {
    const size_t seed = static_cast<size_t>(i) % trees_.size();
    json tree = trees_[seed];
    for (size_t steps = 1 + rng.Below(3); steps > 0; --steps) MutateTree(tree, rng, seeds_);
    try {
      LogCapture log;
      GameObject* root = engine::InstantiateTree(tree, kFuzzPath);
      ExpectBuilt(tree, root, log);
      RunAndClear();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
    if (fuzz::StopAtFailure(i,
                            seeds_[seed].path + " mutated (iteration " + std::to_string(i) + ")"))
      break;
  }
}

// A field the builder reads, with the error line expected when its value is of the wrong kind.
struct FieldSite {
  size_t tree;
  json::json_pointer pointer;
  std::string expected;
};

std::vector<FieldSite> FieldSites(const std::vector<json>& trees) {
  std::vector<FieldSite> sites;
  for (size_t t = 0; t < trees.size(); ++t) {
    std::vector<json::json_pointer> pending{json::json_pointer()};
    while (!pending.empty()) {
      const json::json_pointer at = pending.back();
      pending.pop_back();
      const json& node = trees[t][at];
      for (const char* key : {"layer", "active"})
        if (node.contains(key))
          sites.push_back({t, at / key, std::string("field \"") + key + "\""});
      if (node.contains("rect") && node["rect"].is_object())
        for (const auto& [key, value] : node["rect"].items())
          sites.push_back({t, at / "rect" / key, "field \"rect." + key + "\": malformed value"});
      if (node.contains("components") && node["components"].is_array())
        for (size_t c = 0; c < node["components"].size(); ++c) {
          const json& spec = node["components"][c];
          if (!spec.contains("type") || !spec["type"].is_string()) continue;
          const std::string type = spec["type"].get<std::string>();
          const auto* info = engine::ComponentRegistry::Find(type);
          if (!info) continue;
          for (const auto& [key, value] : spec.items())
            if (key == "enabled" || info->fields.contains(key))
              sites.push_back({t, at / "components" / c / key,
                               "field \"" + type + "." + key + "\": malformed value"});
        }
      if (node.contains("children") && node["children"].is_array())
        for (size_t c = 0; c < node["children"].size(); ++c) pending.push_back(at / "children" / c);
    }
  }
  return sites;
}

// A value of a kind the field never takes: every reader refuses it.
json WrongKind(const json& value, fuzz::Rng& rng) {
  if (rng.OneIn(2)) return json::object({{"fuzz", 1}});
  if (value.is_string()) return 7;
  if (value.is_number()) return "7";
  if (value.is_boolean()) return 1;
  if (value.is_array()) return "[1]";
  return json::object();
}

TEST_F(FuzzLayout, FieldOfTheWrongKindIsReportedAndTheRestIsBuilt) {
  const std::vector<FieldSite> sites = FieldSites(trees_);
  ASSERT_GT(sites.size(), 100u);
  fuzz::Rng rng(0xF1E1D);
  for (int i = 0; i < kFieldIterations; ++i) {
    const FieldSite& site = sites[rng.Below(sites.size())];
    json tree = trees_[site.tree];
    tree[site.pointer] = WrongKind(tree[site.pointer], rng);
    try {
      LogCapture log;
      EXPECT_NE(engine::InstantiateTree(tree, kFuzzPath), nullptr);
      bool reported = false;
      for (const std::string& line : log.Errors())
        reported = reported || (line.starts_with("Template \"" + kFuzzPath + "\", object \"") &&
                                line.find(site.expected) != std::string::npos);
      EXPECT_TRUE(reported) << "expected an error line with: " << site.expected;
      RunAndClear();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
    if (fuzz::StopAtFailure(i, seeds_[site.tree].path + " at " + site.pointer.to_string() + " = " +
                                   tree[site.pointer].dump()))
      break;
  }
}

}  // namespace
