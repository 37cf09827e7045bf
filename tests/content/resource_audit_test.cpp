// Audits the shipped content against the built assets: every template builds without an error
// line, every picture and sound that a template, a layout, the manifest or the game's path rules
// name exists (and decodes), and the templates carry the objects the game code looks up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/asset_paths.h"
#include "app/game_boot.h"
#include "assetgen/manifest.h"
#include "data/csv_table.h"
#include "platform/backend/backend.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_animator.h"
#include "profile/enchance_item.h"
#include "progression/bonus_type.h"
#include "weapons/equipment_type.h"
#include "weapons/skill_upgrade_type.h"
#include "support/headless_render_world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The authored files, read directly by this audit. Pictures and sounds are checked through
// Resources or DISPELLER_ASSETS_DIR instead, where the built output lies.
const fs::path kSourceAssets = fs::path(DISPELLER_SOURCE_DIR) / "assets";
// The layer of every layout and battlefield object; the UI camera culls all others.
constexpr int kUiLayer = 5;

/// Resource paths ("Prefabs/Item/Chest") of the authored JSON files under a source folder.
std::vector<std::string> JsonResourcesUnder(const std::string& folder) {
  std::vector<std::string> paths;
  const fs::path root = kSourceAssets / folder;
  // A folder that does not exist yields an empty list; the directory iterator would throw on it.
  if (!fs::is_directory(root)) return paths;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const fs::path& file = item.path();
    if (!item.is_regular_file() || file.extension() != ".json") continue;
    // "Chest.sprite.json" has the stem "Chest.sprite", whose own extension is ".sprite"; a plain
    // "Chest.json" has none and is kept.
    if (file.stem().extension() == ".sprite") continue;  // picture settings, not layouts
    // Taken relative to the assets root, not to `folder`, so the leading "Prefabs/" stays in the
    // path as Resources expects it. The generic form uses forward slashes on every platform.
    paths.push_back(fs::relative(file, kSourceAssets).replace_extension().generic_string());
  }
  // Directory iteration has no defined order; sorting keeps the order of building and of failure
  // messages the same on each machine.
  std::sort(paths.begin(), paths.end());
  return paths;
}

/// Every template the audit builds: the battlefield's and the hero's.
std::vector<std::string> AllTemplates() {
  std::vector<std::string> paths = JsonResourcesUnder("Prefabs");
  for (const std::string& more : JsonResourcesUnder("skill")) paths.push_back(more);
  // The hero's template lies directly in the assets root, so neither folder scan finds it.
  paths.push_back("charactor");
  return paths;
}

// Parsing throws on a missing or malformed file, so a broken layout fails the test that reads it
// and is not taken for one without references.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return nlohmann::json::parse(in);
}

dispeller::CsvTable ReadTable(const std::string& name) {
  std::ifstream in(kSourceAssets / "Data" / (name + ".csv"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return dispeller::CsvTable(text.str());
}

/// The distinct template names of the monster table, in table order.
std::vector<std::string> MonsterNames() {
  dispeller::CsvTable table = ReadTable("monster");
  std::vector<std::string> names;
  for (int32_t row = 0; row < table.GetRowCount(); ++row) {
    std::string name = table.GetCell(row, "Name");
    // The table may repeat a name over several rows. A linear search keeps the first appearance
    // and the table order, which a set would sort away.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

/// Resource references found in a layout or template tree.
struct References {
  // Sets, because many layouts share a picture or sound and each one needs to be loaded and
  // reported only once.
  std::set<std::string>
      pictures;  // Image.sprite, RawImage.texture, ParticleSystem.sprite, animator frames
  std::set<std::string> sliced;     // pictures drawn as nine-slice
  std::set<std::string> sounds;     // AudioSource.clip
  std::set<std::string> templates;  // nested "template" nodes
};

// Walks the raw JSON, not built objects, so it also sees references that a failed load would hide.
// Fields of another type than expected are passed over. A nested template is only recorded by its
// path, not opened; its own file is read when it is among the sources.
void CollectReferences(const nlohmann::json& node, References& refs) {
  if (!node.is_object()) return;
  if (node.contains("template") && node["template"].is_string())
    refs.templates.insert(node["template"].get<std::string>());
  if (node.contains("components") && node["components"].is_array()) {
    for (const auto& component : node["components"]) {
      if (!component.is_object()) continue;
      for (const char* key : {"sprite", "texture"})
        if (component.contains(key) && component[key].is_string())
          refs.pictures.insert(component[key].get<std::string>());
      // Without an "imageType" the lookup gives null, which differs from "Sliced". A sliced
      // picture was already entered in `pictures` above, so it gets both the decode check and the
      // border check.
      if (component.value("imageType", nlohmann::json()) == "Sliced" &&
          component.contains("sprite") && component["sprite"].is_string())
        refs.sliced.insert(component["sprite"].get<std::string>());
      if (component.contains("clip") && component["clip"].is_string())
        refs.sounds.insert(component["clip"].get<std::string>());
      // Animators name their pictures two levels down, in the frames of each state; a state
      // without "frames" counts as empty.
      if (component.contains("states") && component["states"].is_array())
        for (const auto& state : component["states"])
          for (const auto& frame : state.value("frames", nlohmann::json::array()))
            if (frame.is_string()) refs.pictures.insert(frame.get<std::string>());
    }
  }
  if (node.contains("children") && node["children"].is_array())
    for (const auto& child : node["children"]) CollectReferences(child, refs);
}

class ResourceAudit : public HeadlessRenderWorld {
 protected:
  // Pictures are decoded through the headless renderer, not just found.
  void RegisterComponents() override { dispeller::RegisterGameComponents(); }

  /// The pictures among `paths` that are missing or do not decode.
  static std::vector<std::string> BadPictures(const std::set<std::string>& paths) {
    std::vector<std::string> bad;
    for (const std::string& path : paths) {
      // A fresh capture for each path ties the error lines to that picture. A sprite that comes
      // back but logged an error while loading counts as bad too.
      LogCapture log;
      if (!Resources::LoadSprite(path) || !log.Errors().empty()) bad.push_back(path);
    }
    return bad;
  }
  static std::vector<std::string> MissingSounds(const std::set<std::string>& paths) {
    std::vector<std::string> missing;
    // Sounds are only looked up, not decoded. Either extension will do, since the reference itself
    // carries none.
    for (const std::string& path : paths)
      if (!Resources::Resolve(path, {".ogg", ".wav"})) missing.push_back(path);
    return missing;
  }

  std::unique_ptr<Backend> backend_;
};

TEST_F(ResourceAudit, EveryTemplateBuildsWithoutAnErrorLine) {
  const std::vector<std::string> templates = AllTemplates();
  ASSERT_FALSE(templates.empty());
  for (const std::string& path : templates) {
    // One capture covers building and the two frames after it, so an error line is blamed on the
    // template that caused it.
    LogCapture log;
    GameObject* root = Instantiate(path);
    EXPECT_NE(root, nullptr) << path;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << path;
    // The battlefield's world camera draws only the UI layer: an object elsewhere is invisible.
    std::vector<std::string> offLayer;
    // A std::function, because the lambda has to call itself by name to go down the tree.
    // Offenders are gathered first, so one failure lists all the misplaced objects of a template.
    std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
      if (object.layer != kUiLayer) offLayer.push_back(object.PathName());
      for (const auto& child : object.children()) visit(*child);
    };
    // A template that could not be built has already been reported above; the loop goes on to
    // check the others.
    if (root) visit(*root);
    EXPECT_EQ(offLayer, std::vector<std::string>{}) << path << ": objects off layer " << kUiLayer;
    Frames(2);  // awake, start and a first update (animators, effects) also stay silent
    EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << path << " after two frames";
    // Removed before the next round, so its updates cannot write errors into the capture of
    // another template.
    if (root) GameObject::Destroy(root);
  }
}

TEST_F(ResourceAudit, PicturesAndSoundsThatLayoutsAndTemplatesNameExist) {
  References refs;
  std::vector<std::string> sources = AllTemplates();
  // UI and framework layouts are only scanned for references here; the build test above covers the
  // battlefield's and the hero's templates.
  for (const std::string& layout : JsonResourcesUnder("UI")) sources.push_back(layout);
  for (const std::string& layout : JsonResourcesUnder("ZelkFramework")) sources.push_back(layout);
  for (const std::string& source : sources)
    CollectReferences(ReadJson(kSourceAssets / (source + ".json")), refs);

  EXPECT_EQ(BadPictures(refs.pictures), std::vector<std::string>{});
  EXPECT_EQ(MissingSounds(refs.sounds), std::vector<std::string>{});
  std::vector<std::string> missingTemplates;
  for (const std::string& path : refs.templates)
    if (!Resources::Resolve(path, {".json"})) missingTemplates.push_back(path);
  EXPECT_EQ(missingTemplates, std::vector<std::string>{});

  // A picture drawn nine-sliced needs borders, and they must leave a middle to stretch.
  for (const std::string& path : refs.sliced) {
    std::shared_ptr<Sprite> sprite = Resources::LoadSprite(path);
    // Stops the test here, because the checks below dereference the sprite.
    ASSERT_TRUE(sprite) << path;
    EXPECT_TRUE(sprite->HasBorder())
        << path << " is drawn sliced but has no " << path << ".sprite.json";
    // Strictly less: borders of 16 and 16 on a picture 32 wide leave no middle, while 15 and 15
    // leave 2 to stretch.
    EXPECT_LT(sprite->borderLeft + sprite->borderRight, sprite->region.width) << path;
    EXPECT_LT(sprite->borderBottom + sprite->borderTop, sprite->region.height) << path;
  }
}

// Paths put together at run time appear in no layout, so the reference scan cannot find them. The
// naming rules and number ranges are repeated here by hand and must be changed together with the
// code that builds the paths.
TEST_F(ResourceAudit, ResourcesTheGameBuildsPathsForExist) {
  std::set<std::string> pictures;
  std::set<std::string> sounds;
  std::set<std::string> templates = {"charactor",
                                     "Prefabs/Item/HealthBar",
                                     "Prefabs/Item/BossHealthBar",
                                     "Prefabs/Item/ExpPoint",
                                     "Prefabs/Item/DropItem",
                                     "Prefabs/Item/Chest",
                                     "Prefabs/Item/RebirthSign",
                                     "Prefabs/Item/Building",
                                     // The services' overlay, menu, log viewer and test scene.
                                     "TipsCanvas",
                                     "MDebugViewCanvas",
                                     "Prefabs/UI/UIController_Tips",
                                     "ZelkFramework/Reporter",
                                     "ZelkFramework/TestSDK"};
  for (const std::string& name : MonsterNames()) templates.insert("Prefabs/Monster/" + name);
  for (int i = 1; i <= 10; ++i) pictures.insert("ChapterIcon/Chapter_" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) pictures.insert("ChapterGround/Ground_" + std::to_string(i));
  // Weapon icons: "SkillIcon/" + each plain weapon key.
  for (int key = 1001; key <= 1015; ++key) pictures.insert("SkillIcon/" + std::to_string(key));
  pictures.insert("UI/Common/focus");  // the menu focus frame
  // The hero's animation frames: "character/" + hero key + "/" + each name of its lists.
  dispeller::CsvTable heroSprites = ReadTable("charactor_res");
  for (int32_t row = 0; row < heroSprites.GetRowCount(); ++row) {
    const std::string hero = heroSprites.GetCell(row, 0);
    for (const char* column : {"Pics_Walk", "Pics_Stand"}) {
      std::stringstream names(heroSprites.GetCell(row, column));
      // A cell holds names separated by slashes: "w1/w2" for hero "7" gives "character/7/w1" and
      // "character/7/w2". An empty cell gives no names and therefore no check.
      for (std::string name; std::getline(names, name, '/');)
        pictures.insert("character/" + hero + "/" + name);
    }
  }
  for (const char* sound : {"BuildingCrash", "CharactorWalk", "CharactorGetHurt", "GetDropItem",
                            "MonsterHit", "MonsterDead", "CharactorLevelUp"})
    sounds.insert(std::string("Audio/") + sound);

  EXPECT_EQ(BadPictures(pictures), std::vector<std::string>{});
  EXPECT_EQ(MissingSounds(sounds), std::vector<std::string>{});
  // Templates are only resolved here, not built; the set also holds overlays and tools outside the
  // folders that the build test walks.
  std::vector<std::string> missingTemplates;
  for (const std::string& path : templates)
    if (!Resources::Resolve(path, {".json"})) missingTemplates.push_back(path);
  EXPECT_EQ(missingTemplates, std::vector<std::string>{});
}

TEST_F(ResourceAudit, EveryFileTheManifestNamesWasGenerated) {
  const assetgen::Manifest manifest = assetgen::Manifest::LoadFolder(kSourceAssets / "manifest");
  std::set<std::string> pictures;
  std::vector<std::string> missing;
  for (const assetgen::ManifestEntry& entry : manifest.Entries()) {
    for (const std::string& file : entry.Outputs()) {
      // The manifest is read from the source tree while its outputs are looked for in the built
      // folder, so an asset build that is out of date shows up as missing files.
      if (!fs::exists(fs::path(DISPELLER_ASSETS_DIR) / file)) missing.push_back(file);
      // Pictures are decoded as well, under their resource path without ".png"; other outputs only
      // have to exist. A missing picture thus appears in both lists.
      if (fs::path(file).extension() == ".png")
        pictures.insert(fs::path(file).replace_extension().generic_string());
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "rebuild the assets target";
  EXPECT_EQ(BadPictures(pictures), std::vector<std::string>{});
}

/// What the game code looks up in a template by name.
struct TemplateContent {
  std::string path;
  std::vector<std::string> images;               // child paths carrying an Image with a picture
  std::vector<std::string> inactive;             // child paths that must start inactive
  std::vector<std::string> firstChildParticles;  // child paths whose first child is an effect
  std::vector<std::string> particles;  // child paths carrying an effect that waits to be played
};

// A failed ASSERT leaves only this helper, not the calling test. Callers therefore go on after a
// failure and must check `root` themselves before using or destroying it.
void ExpectContent(GameObject* root, const TemplateContent& want) {
  ASSERT_NE(root, nullptr) << want.path;
  for (const std::string& path : want.images) {
    // The search has to reach inactive objects as well: the drop item's icons are listed both as
    // images and as starting inactive.
    GameObject* object = root->FindPath(path);
    ASSERT_NE(object, nullptr) << want.path << ": no \"" << path << "\"";
    Image* image = object->GetComponent<Image>();
    ASSERT_NE(image, nullptr) << want.path << ": \"" << path << "\" has no Image";
    EXPECT_TRUE(image->sprite && image->sprite->IsValid()) << want.path << ": \"" << path << "\"";
  }
  for (const std::string& path : want.inactive) {
    GameObject* object = root->FindPath(path);
    ASSERT_NE(object, nullptr) << want.path << ": no \"" << path << "\"";
    // Tests the object's own flag, so an inactive parent cannot hide a child that was left
    // switched on.
    EXPECT_FALSE(object->activeSelf()) << want.path << ": \"" << path << "\" starts active";
  }
  for (const std::string& path : want.firstChildParticles) {
    GameObject* object = root->FindPath(path);
    ASSERT_NE(object, nullptr) << want.path << ": no \"" << path << "\"";
    // The first child is taken by position, not by name, so placing another object before the
    // effect in a template breaks the lookup.
    ASSERT_FALSE(object->children().empty()) << want.path << ": \"" << path << "\" has no child";
    EXPECT_NE(object->children().front()->GetComponent<ParticleSystem>(), nullptr)
        << want.path << ": the first child of \"" << path << "\" has no ParticleSystem";
  }
  for (const std::string& path : want.particles) {
    GameObject* object = root->FindPath(path);
    ASSERT_NE(object, nullptr) << want.path << ": no \"" << path << "\"";
    auto* effect = object->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr) << want.path << ": \"" << path << "\" has no ParticleSystem";
    // Both are needed: the flag keeps the effect from starting later by itself, and isPlaying
    // shows that it is not running already.
    EXPECT_FALSE(effect->playOnAwake) << want.path << ": \"" << path << "\" plays by itself";
    EXPECT_FALSE(effect->isPlaying()) << want.path << ": \"" << path << "\"";
  }
}

TEST_F(ResourceAudit, BattlefieldTemplatesCarryTheObjectsTheGameLooksUp) {
  // Columns after the path: images, inactive, firstChildParticles, particles. A path may stand in
  // several: a building's "death" must start inactive and also hold an effect as its first child.
  const TemplateContent table[] = {
      {"charactor", {"icon", "shadow"}, {}, {}, {"LevelUpPart"}},
      {"Prefabs/Item/ExpPoint", {"icon"}, {}, {}, {}},
      {"Prefabs/Item/DropItem",
       {"Item/icon", "Item/icon_gold", "Item/icon_MagnentBuff"},
       {"Item/icon", "Item/icon_gold", "Item/icon_MagnentBuff"},
       {},
       {}},
      {"Prefabs/Item/Chest", {"icon1", "icon2"}, {}, {}, {}},
      {"Prefabs/Item/RebirthSign", {"icon"}, {}, {}, {}},
      {"Prefabs/Item/Building", {"icon1", "icon2", "shadow"}, {"death"}, {"death"}, {}},
  };
  for (const TemplateContent& want : table) {
    GameObject* root = Instantiate(want.path);
    ExpectContent(root, want);
    if (root) GameObject::Destroy(root);
  }

  // The hero sizes its bar from the first child's width and shrinks it from the right.
  GameObject* bar = Instantiate("Prefabs/Item/HealthBar");
  // From here on a missing bar or fill ends the test, since the later checks read through these
  // pointers.
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->children().empty());
  GameObject* fill = bar->children().front().get();
  EXPECT_NE(fill->GetComponent<Image>(), nullptr);
  EXPECT_GT(fill->rect.sizeDelta.x, 0);
  // With equal anchors the width is sizeDelta.x itself; with different ones sizeDelta.x would only
  // be a difference from the parent's width and useless as the full length.
  EXPECT_EQ(fill->rect.anchorMin.x, fill->rect.anchorMax.x) << "a stretched bar has no own width";
  // With the pivot at 0 the left edge stays in place: a bar of width 100 cut to 40 loses its right
  // 60.
  EXPECT_EQ(fill->rect.pivot.x, 0) << "the bar must shrink towards its left end";
}

TEST_F(ResourceAudit, EveryMonsterOfTheTableHasAnAnimatedTemplate) {
  const std::vector<std::string> names = MonsterNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const std::string path = "Prefabs/Monster/" + name;
    GameObject* root = Instantiate(path);
    // Each monster needs the same parts: two pictures, and a "death" object that is inactive and
    // has an effect as its first child.
    ExpectContent(root, {path, {"icon", "shadow"}, {"death"}, {"death"}, {}});
    // The helper has already reported the failed build, so the remaining monsters still get their
    // turn.
    if (!root) continue;
    GameObject* icon = root->FindPath("icon");
    // ExpectContent may have returned early over a missing icon, so the icon is checked again
    // before it is used.
    auto* animator = icon ? icon->GetComponent<SpriteAnimator>() : nullptr;
    ASSERT_NE(animator, nullptr) << path << ": the icon has no SpriteAnimator";
    for (const char* state : {"monster_1", "monster_move"}) {
      // States are matched by exact name, so renaming one in a template fails here.
      auto found = std::find_if(animator->states().begin(), animator->states().end(),
                                [&](const SpriteAnimationState& s) { return s.name == state; });
      ASSERT_NE(found, animator->states().end()) << path << ": no state " << state;
      // A single frame would pass as a valid state but show a still picture.
      EXPECT_GE(found->frames.size(), 2u) << path << ": " << state << " does not move";
      for (const auto& frame : found->frames)
        EXPECT_TRUE(frame && frame->IsValid()) << path << ": " << state << " has a missing frame";
    }
    GameObject::Destroy(root);
  }
}

}  // namespace

namespace {
// Gathers only Text components that carry a "key"; a Text without one is not looked up in the
// string tables. Missing "components" or "children" count as empty lists, which ends the recursion
// at the leaves.
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  for (const auto& component : node.value("components", nlohmann::json::array()))
    if (component.value("type", "") == "Text" && component.contains("key"))
      keys.insert(component["key"].get<std::string>());
  for (const auto& child : node.value("children", nlohmann::json::array())) CollectKeys(child, keys);
}
}  // namespace

// Every text a layout or the code asks the string tables for is there in both languages.
TEST(StringTables, BothLanguagesHoldEveryKeyTheLayoutsAndTheCodeAsk) {
  const nlohmann::json zh = ReadJson(kSourceAssets / "Strings" / "zh.json");
  const nlohmann::json en = ReadJson(kSourceAssets / "Strings" / "en.json");
  // A set, so a key used by many layouts is reported at most once per language.
  std::set<std::string> asked;
  for (const std::string& layout : JsonResourcesUnder("UI"))
    CollectKeys(ReadJson(kSourceAssets / (layout + ".json")), asked);
  // These two canvases lie in the assets root, outside the folder walked above.
  for (const char* top : {"TipsCanvas", "MDebugViewCanvas"})
    CollectKeys(ReadJson(kSourceAssets / (std::string(top) + ".json")), asked);
  // Keys the code builds from names: statistics, items, weapons, upgrade rows.
  for (dispeller::EnchanceType type : dispeller::kAllEnchanceTypes) {
    const std::string stat = dispeller::EnchanceTypeName(type);
    // Three keys for each statistic: for a name "X" these are "stat.X", "stat.X.value" and
    // "stat.X.effect".
    for (const char* part : {"", ".value", ".effect"}) asked.insert("stat." + stat + part);
  }
  for (dispeller::BonusType type : dispeller::kBonusTypes)
    asked.insert("bonus." + dispeller::BonusTypeName(type));
  // Loops over the full list of types, so a newly added weapon asks for its name and description
  // without a change here.
  for (dispeller::EquipmentType type : dispeller::kEquipmentTypes) {
    asked.insert("weapon." + dispeller::WeaponKeyOf(type));
    asked.insert("weapon." + dispeller::WeaponKeyOf(type) + ".desc");
  }
  for (dispeller::SkillUpgradeType type : dispeller::kSkillUpgradeTypes)
    asked.insert("upgrade." + std::string(dispeller::SkillUpgradeTypeName(type)));
  std::vector<std::string> missing;
  for (const std::string& key : asked)
    for (const auto* table : {&zh, &en})
      if (!table->contains(key)) missing.push_back((table == &zh ? "zh: " : "en: ") + key);
  EXPECT_EQ(missing, std::vector<std::string>{});
  // The two tables translate the same keys.
  for (const auto& [key, text] : zh.items()) EXPECT_TRUE(en.contains(key)) << "en lacks " << key;
  // Run in both directions, because one pass finds only keys missing from the other table. This
  // also covers keys that no layout and no code above asks for.
  for (const auto& [key, text] : en.items()) EXPECT_TRUE(zh.contains(key)) << "zh lacks " << key;
}
