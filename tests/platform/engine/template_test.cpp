#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_animator.h"
#include "platform/engine/type_name.h"
#include "support/test_world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Panel : public Component {
 public:
  Ref<GameObject> fitter;
  Ref<Image> backdrop;
  float speed = 0;
  bool referencesBoundAtAwake = false;
  void Awake() override { referencesBoundAtAwake = fitter.IsValid() && backdrop.IsValid(); }
};

class TemplateTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    RegisterEngineComponents();
    ComponentRegistry::Register<Panel>("Panel")
        .Field("fitter", &Panel::fitter)
        .Field("backdrop", &Panel::backdrop)
        .Field("speed", &Panel::speed);
    dir_ = fs::temp_directory_path() / ("dispeller-templates-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "UI");
    Resources::SetRoot(dir_);
  }
  void TearDown() override {
    Resources::SetRoot("assets");
    fs::remove_all(dir_);
    TestWorld::TearDown();
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path) << text;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(TemplateTest, BuildsTreeBindsChildReferencesBeforeAwake) {
  Write("UI/Bar.json", R"({"name":"Bar","rect":{"size":[300,40]},
      "components":[{"type":"Image","color":"#00FF00","imageType":"Filled","fillAmount":0.25}]})");
  Write("UI/Panel.json", R"({
    "name": "Panel",
    "components": [{"type":"Canvas","sortingOrder":30},
                   {"type":"Panel","fitter":"Fitter","backdrop":"DarkBackground","speed":2.5}],
    "children": [
      {"name":"DarkBackground","rect":{"stretch":true},"components":[{"type":"Image","color":"#00000080"}]},
      {"name":"Fitter","rect":{"anchor":[0.5,1],"pos":[0,-100],"size":[800,200]},
       "children":[{"template":"UI/Bar","name":"HpBar"}]}
    ]})");
  GameObject* root = Instantiate("UI/Panel");
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->referencesBoundAtAwake);
  EXPECT_EQ(panel->fitter.get(), root->FindChild("Fitter"));
  EXPECT_EQ(panel->backdrop->gameObject()->name, "DarkBackground");
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 30);
  EXPECT_FLOAT_EQ(panel->backdrop->color.a, 128.0f / 255.0f);
  GameObject* bar = root->FindPath("Fitter/HpBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->fillAmount(), 0.25f);
  EXPECT_EQ(bar->rect.sizeDelta, Vector2(300, 40));
  EXPECT_EQ(root->FindChild("Fitter")->rect.anchorMin, Vector2(0.5f, 1));
}

TEST_F(TemplateTest, ContentErrorsNameTheTemplateObjectAndField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name":"A","components":[{"type":"Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name":"A","components":[{"type":"Image","colour":"#FFFFFF"}]})", "field \"Image.colour\""},
      {R"({"name":"A","components":[{"type":"Image","color":"#GG0000"}]})", "malformed value"},
      {R"({"name":"A","components":[{"type":"Panel","fitter":"Missing"}]})", "object \"Missing\""},
      {R"({"name":"A","components":[{"type":"Panel","backdrop":"."}]})", "no component of the field's type"},
      {R"({"name":["A"],"components":[]})",
       "object \"GameObject\", field \"name\": malformed value"},
      // Values of the right kind but out of range are refused the same way.
      {R"({"name":"A","components":[{"type":"RawImage","uvRect":[0,0,1e9,1]}]})",
       "field \"RawImage.uvRect\": malformed value (or out of range)"},
      {R"({"name":"A","components":[{"type":"Text","fontSize":100000}]})", "Text.fontSize"},
      {R"({"name":"A","components":[{"type":"ParticleSystem","maxParticles":1000000000}]})",
       "ParticleSystem.maxParticles"},
      {R"({"name":"A","components":[{"type":"Image","fillAmount":1e39}]})", "Image.fillAmount"},
      {R"({"name":"A","components":[{"type":"Canvas","sortingOrder":10000000000}]})",
       "Canvas.sortingOrder"},
  };
  for (const Case& c : cases) {
    Write("UI/Bad.json", c.json);
    Resources::ClearCache();
    LogCapture capture;
    GameObject* root = Instantiate("UI/Bad");
    EXPECT_NE(root, nullptr) << c.json;  // the object is still built; the error is logged
    ASSERT_EQ(capture.Errors().size(), 1u) << c.json;
    EXPECT_NE(capture.Errors()[0].find("Template \"UI/Bad\""), std::string::npos);
    EXPECT_NE(capture.Errors()[0].find(c.expected), std::string::npos) << capture.Errors()[0];
  }
}

// A template's nodes are worked out once and reused: every copy gets the same tree, a value a
// setter refuses is reported for every copy, and a cleared cache reads the rewritten file.
TEST_F(TemplateTest, RepeatedCopiesMatchReportEachTimeAndFollowARewrite) {
  Write("UI/Item.json", R"({"name":"Item","layer":3,"rect":{"anchor":[0,1],"scale":[2,3]},
    "components":[{"type":"Image","color":"#GG0000","enabled":false,"fillAmount":0.5}],
    "children":[{"name":"Glow","active":false,"components":[{"type":"Panel","speed":4}]}]})");
  for (int copy = 0; copy < 3; ++copy) {
    LogCapture capture;
    GameObject* root = Instantiate("UI/Item");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Errors().size(), 1u) << "copy " << copy;
    EXPECT_EQ(root->layer, 3);
    EXPECT_EQ(root->rect.anchorMax, Vector2(0, 1));
    EXPECT_FLOAT_EQ(root->rect.localScale.z, 1.0f);
    auto* image = root->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    GameObject* glow = root->FindChild("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FLOAT_EQ(glow->GetComponent<Panel>()->speed, 4.0f);
  }
  Write("UI/Item.json", R"({"name":"Renamed","components":[{"type":"Panel","speed":7}]})");
  Resources::ClearCache();
  GameObject* root = Instantiate("UI/Item");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "Renamed");
  EXPECT_FLOAT_EQ(root->GetComponent<Panel>()->speed, 7.0f);
}

// Copies of one template share its animation states until one of them changes its own.
TEST_F(TemplateTest, CopiedAnimatorsShareStatesUntilOneChangesThem) {
  Write("UI/Walker.json", R"({"name":"Walker","components":[{"type":"SpriteAnimator",
    "defaultState":"walk","states":[{"name":"walk","fps":4},{"name":"die","loop":false},{"name":"walk","fps":6}]}]})");
  auto* first = Instantiate("UI/Walker")->GetComponent<SpriteAnimator>();
  auto* second = Instantiate("UI/Walker")->GetComponent<SpriteAnimator>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->states().size(), 2u);  // the later "walk" replaced the earlier
  EXPECT_FLOAT_EQ(first->states()[0].fps, 6.0f);
  EXPECT_EQ(&first->states(), &second->states());
  first->AddState("walk", {}, 12);
  EXPECT_FLOAT_EQ(first->states()[0].fps, 12.0f);
  EXPECT_FLOAT_EQ(second->states()[0].fps, 6.0f);
  EXPECT_FLOAT_EQ(Instantiate("UI/Walker")->GetComponent<SpriteAnimator>()->states()[0].fps, 6.0f);
  second->SetDefaultState("die");
  EXPECT_EQ(first->defaultState(), "walk");
  EXPECT_EQ(second->defaultState(), "die");
  EXPECT_EQ(Instantiate("UI/Walker")->GetComponent<SpriteAnimator>()->defaultState(), "walk");
}

// An image's tint and fill are shared by the template's copies: a change reaches only the copy
// changed, never the others nor a new image, and the value written is the value read, bit for bit.
TEST_F(TemplateTest, CopiedImagesShareSettingsUntilOneChangesThem) {
  Write("UI/Bar.json", R"({"name":"Bar","components":[{"type":"Image","tintColor":"#FF0000",
    "imageType":"Filled","fillMethod":"Vertical","fillAmount":0.25}]})");
  auto* first = Instantiate("UI/Bar")->GetComponent<Image>();
  auto* second = Instantiate("UI/Bar")->GetComponent<Image>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetFillAmount(0.5f);
  first->SetTintColor(Color::white());
  first->SetType(ImageType::Simple);
  for (Image* unchanged : {second, Instantiate("UI/Bar")->GetComponent<Image>()}) {
    EXPECT_FLOAT_EQ(unchanged->fillAmount(), 0.25f);
    EXPECT_EQ(unchanged->tintColor(), Color::red());
    EXPECT_EQ(unchanged->type(), ImageType::Filled);
    EXPECT_EQ(unchanged->fillMethod(), FillMethod::Vertical);
  }
  EXPECT_FLOAT_EQ(first->fillAmount(), 0.5f);
  EXPECT_EQ(first->tintColor(), Color::white());
  EXPECT_EQ(first->type(), ImageType::Simple);

  // Back to the defaults, then changed again: a new image still starts from the defaults.
  first->SetFillAmount(1);
  first->SetFillMethod(FillMethod::Horizontal);
  first->SetFillAmount(0.0f);
  first->SetFillAmount(-0.0f);
  EXPECT_TRUE(std::signbit(first->fillAmount()));
  auto* fresh = GameObject::Create("fresh")->AddComponent<Image>();
  EXPECT_FLOAT_EQ(fresh->fillAmount(), 1.0f);
  EXPECT_EQ(fresh->tintColor(), Color::white());
  EXPECT_EQ(fresh->type(), ImageType::Simple);
  EXPECT_FALSE(fresh->flatTint());

  // Images that flash share the flash's value; one ending its flash leaves the other's on.
  auto* other = GameObject::Create("other")->AddComponent<Image>();
  fresh->SetFlatTint(true);
  other->SetFlatTint(true);
  fresh->SetFlatTint(false);
  EXPECT_TRUE(other->flatTint());
  EXPECT_FALSE(fresh->flatTint());
  other->SetAdditive(true);
  EXPECT_FALSE(fresh->additive());
  EXPECT_TRUE(other->additive() && other->flatTint());
}

TEST_F(TemplateTest, DeeplyNestedMalformedValueIsReportedWithoutPrintingIt) {
  const size_t depth = 300000;
  Write("UI/Deep.json", R"({"name":"A","components":[{"type":"Image","color":)" +
                            std::string(depth, '[') + std::string(depth, ']') + "}]}");
  LogCapture capture;
  ASSERT_NE(Instantiate("UI/Deep"), nullptr);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("field \"Image.color\": malformed value (or out of range) "
                                     "(array nested more than 16 levels deep)"),
            std::string::npos)
      << capture.Errors()[0];
}

TEST_F(TemplateTest, ResourcesAreCachedAndMissingOnesLogOnce) {
  Write("Data/table.csv", "a,b\n");
  auto first = Resources::LoadText("Data/table");
  Write("Data/table.csv", "changed\n");
  EXPECT_EQ(Resources::LoadText("Data/table"), first);  // cached
  LogCapture capture;
  EXPECT_EQ(Instantiate("UI/Missing"), nullptr);
  EXPECT_FALSE(Resources::LoadText("Data/none").has_value());
  EXPECT_EQ(Resources::LoadSprite("Pictures/none"), nullptr);
  EXPECT_FALSE(Resources::LoadText("../outside").has_value());
  EXPECT_EQ(capture.Errors().size(), 4u);

  Write("UI/Self.json", R"({"name":"S","children":[{"template":"UI/Self"}]})");
  LogCapture cycle;
  Instantiate("UI/Self");
  EXPECT_TRUE(cycle.Contains("nest too deeply"));
}

namespace {

// What a tree shows: names in sibling order, active flags, component types, enabled states and
// the particle effects' state. Reads the full child lists, so parts built later are built here.
std::string Describe(const GameObject& object, int depth = 0) {
  std::string out = std::string(depth * 2, ' ') + object.name + (object.activeSelf() ? "" : " (off)");
  for (const auto& component : object.components()) {
    out += " " + ReadableTypeName(typeid(*component)) + (component->enabled() ? "" : "-");
    if (auto* particles = dynamic_cast<ParticleSystem*>(component.get()))
      out += "[" + std::to_string(particles->burstCount) + " " +
             std::to_string(particles->isPlaying()) + " " +
             std::to_string(particles->particleCount()) + "]";
  }
  out += "\n";
  for (const auto& child : object.children()) out += Describe(*child, depth + 1);
  return out;
}

constexpr const char* kMonsterLike = R"({"name":"Unit","children":[
  {"name":"icon","components":[{"type":"Image","color":"#FF0000"}]},
  {"name":"death","active":false,"children":[
    {"name":"burst","components":[{"type":"ParticleSystem","burstCount":5,"playOnAwake":false}]},
    {"name":"smoke","components":[{"type":"ParticleSystem","burstCount":3,"loop":false}]}]},
  {"name":"hidden","active":false,"components":[{"type":"Image","enabled":false}]},
  {"name":"shadow","components":[{"type":"Image"}]}]})";

}  // namespace

// A cached template's inactive display-only objects (and the display-only children of its
// inactive objects) are built when first asked for; every copy then reads exactly as a copy
// built whole (names, order, activity, components, particles).
TEST_F(TemplateTest, InactivePartsBuiltOnFirstNeedMatchACopyBuiltWhole) {
  Write("Prefabs/Unit.json", kMonsterLike);
  const nlohmann::json parsed = nlohmann::json::parse(kMonsterLike);
  GameObject* whole = InstantiateTree(parsed, "whole");
  ASSERT_NE(whole, nullptr);
  const std::string expected = Describe(*whole);
  const std::string expectedDeath = Describe(*whole->FindChild("death"), 1);

  // Searches that cannot reach the waiting parts leave them waiting, the inactive holders
  // "death" and "hidden" included; asking for a holder builds it, its own children still wait.
  GameObject* lazy = Instantiate("Prefabs/Unit");
  EXPECT_TRUE(lazy->HasDeferredChildren());
  EXPECT_NE(lazy->FindChild("shadow"), nullptr);
  EXPECT_NE(lazy->GetComponentInChildren<Image>(true), nullptr);
  EXPECT_EQ(lazy->GetComponentInChildren<ParticleSystem>(), nullptr);
  EXPECT_EQ(lazy->FindChild("burst"), nullptr);  // no child of the root by that name
  EXPECT_TRUE(lazy->HasDeferredChildren());
  GameObject* holder = lazy->FindPath("death");
  ASSERT_NE(holder, nullptr);
  EXPECT_FALSE(lazy->HasDeferredChildren());
  ASSERT_TRUE(holder->HasDeferredChildren());
  EXPECT_EQ(Describe(*lazy), expected);

  // Each way of asking about the root's children builds its waiting holders in their places.
  using AskRoot = std::function<void(GameObject& root, GameObject& shadow)>;
  const std::vector<std::pair<std::string, AskRoot>> rootAsks = {
      {"count", [](GameObject& o, GameObject&) { EXPECT_EQ(o.childCount(), 4); }},
      {"by index", [](GameObject& o, GameObject&) { EXPECT_EQ(o.GetChild(2)->name, "hidden"); }},
      {"sibling index", [](GameObject&, GameObject& s) { EXPECT_EQ(s.GetSiblingIndex(), 3); }},
      {"deep", [](GameObject& o, GameObject&) { EXPECT_NE(o.FindDeep("hidden"), nullptr); }},
      {"new child", [](GameObject& o, GameObject&) { GameObject::Create("extra", &o); }},
  };
  for (const auto& [what, ask] : rootAsks) {
    GameObject* copy = Instantiate("Prefabs/Unit");
    GameObject* shadow = copy->FindChild("shadow");
    ASSERT_NE(shadow, nullptr) << what;
    ASSERT_TRUE(copy->HasDeferredChildren()) << what;
    ask(*copy, *shadow);
    EXPECT_FALSE(copy->HasDeferredChildren()) << what;
    if (what == "new child") EXPECT_EQ(Describe(*copy), expected + "  extra\n");
    else EXPECT_EQ(Describe(*copy), expected) << what;
  }

  // Each way of asking builds them in their places.
  using Ask = std::function<void(GameObject& root, GameObject& death)>;
  const std::vector<std::pair<std::string, Ask>> asks = {
      {"by name", [](GameObject&, GameObject& d) { EXPECT_NE(d.FindChild("burst"), nullptr); }},
      {"deep", [](GameObject& o, GameObject&) { EXPECT_NE(o.FindDeep("smoke"), nullptr); }},
      {"by path", [](GameObject& o, GameObject&) { EXPECT_NE(o.FindPath("death/burst"), nullptr); }},
      {"by index", [](GameObject&, GameObject& d) { EXPECT_EQ(d.GetChild(1)->name, "smoke"); }},
      {"inactive search",
       [](GameObject& o, GameObject&) {
         EXPECT_NE(o.GetComponentInChildren<ParticleSystem>(true), nullptr);
       }},
      {"new child", [](GameObject&, GameObject& d) { GameObject::Create("extra", &d); }},
  };
  for (const auto& [what, ask] : asks) {
    GameObject* copy = Instantiate("Prefabs/Unit");
    GameObject* death = copy->FindPath("death");
    ASSERT_NE(death, nullptr) << what;
    ask(*copy, *death);
    EXPECT_FALSE(death->HasDeferredChildren()) << what;
    if (what == "new child") EXPECT_EQ(Describe(*death, 1), expectedDeath + "    extra\n");
    else EXPECT_EQ(Describe(*copy), expected) << what;
  }
}

// Copies share the description of their waiting parts: building one copy's leaves the others
// waiting, and a copy still waiting after the cache was cleared (and its first holder gone)
// builds the same tree.
TEST_F(TemplateTest, CopiesWaitingOnSharedPartsEachBuildTheirOwn) {
  Write("Prefabs/Unit.json", kMonsterLike);
  const std::string expected =
      Describe(*InstantiateTree(nlohmann::json::parse(kMonsterLike), "whole"));
  GameObject* first = Instantiate("Prefabs/Unit");
  GameObject* second = Instantiate("Prefabs/Unit");
  EXPECT_EQ(Describe(*first), expected);
  EXPECT_TRUE(second->FindPath("death")->HasDeferredChildren());
  GameObject::Destroy(first);
  Frames(1);
  Resources::ClearCache();
  EXPECT_EQ(Describe(*second), expected);
}

// A child that cannot be built takes no place: the waiting parts after it land where a copy
// built whole puts them, in the first copy and in every later one.
TEST_F(TemplateTest, WaitingPartsAfterAChildThatFailsTakeTheirPlacesAsInAWholeCopy) {
  constexpr const char* kBroken = R"({"name":"Unit","children":[
    {"name":"fx","active":false,"children":[
      {"name":"early","components":[{"type":"Image"}]},
      {"template":"Prefabs/None"},
      {"name":"late","components":[{"type":"Image"}]},
      {"name":"now","components":[{"type":"Button"}]}]}]})";
  Write("Prefabs/Broken.json", kBroken);
  engine::LogCapture capture;
  const std::string expected = Describe(*InstantiateTree(nlohmann::json::parse(kBroken), "whole"));
  for (int copy = 0; copy < 2; ++copy) {
    GameObject* lazy = Instantiate("Prefabs/Broken");
    ASSERT_TRUE(lazy->FindPath("fx")->HasDeferredChildren());
    EXPECT_EQ(Describe(*lazy), expected) << copy;
  }
  EXPECT_TRUE(capture.Contains("cannot instantiate \"Prefabs/None\""));
}

// A node that includes a template whose copy already waits for parts of its own keeps them
// when it adds children of its own: nothing of either is lost.
TEST_F(TemplateTest, ChildrenAddedToANestedCopyKeepTheCopysOwnWaitingParts) {
  Write("Prefabs/Inner.json", R"({"name":"Inner","active":false,"children":[
    {"name":"a","components":[{"type":"Image"}]}]})");
  constexpr const char* kOuter = R"({"name":"Outer","children":[
    {"template":"Prefabs/Inner","active":false,"children":[
      {"name":"b","components":[{"type":"Image"}]}]}]})";
  Write("Prefabs/Outer.json", kOuter);
  const std::string expected = Describe(*InstantiateTree(nlohmann::json::parse(kOuter), "whole"));
  EXPECT_NE(expected.find("    a"), std::string::npos) << expected;
  EXPECT_NE(expected.find("    b"), std::string::npos) << expected;
  for (int copy = 0; copy < 2; ++copy) EXPECT_EQ(Describe(*Instantiate("Prefabs/Outer")), expected);
}

// Switching an effect on builds its waiting children and wakes them in order, as if they had
// been there: the one playing on awake plays, the other waits for its Play.
TEST_F(TemplateTest, ActivatingAPartWithWaitingChildrenWakesThemLikeACopyBuiltWhole) {
  Write("Prefabs/Unit.json", kMonsterLike);
  GameObject* whole = InstantiateTree(nlohmann::json::parse(kMonsterLike), "whole");
  GameObject* lazy = Instantiate("Prefabs/Unit");
  GameObject* death = lazy->FindChild("death");
  ASSERT_TRUE(death->HasDeferredChildren());
  whole->FindChild("death")->SetActive(true);
  death->SetActive(true);
  EXPECT_FALSE(death->HasDeferredChildren());
  Frames(3);
  const std::string shown = Describe(*lazy);
  EXPECT_EQ(shown, Describe(*whole));
  EXPECT_NE(shown.find("[3 1 3]"), std::string::npos) << shown;  // the smoke plays
}

// A part whose component refers to another object is built with the rest of the copy, so the
// reference is bound before anything awakes.
TEST_F(TemplateTest, InactivePartsWithReferencesAreBuiltAtOnce) {
  Write("Prefabs/Anim.json", R"({"name":"Anim","children":[
    {"name":"pic","components":[{"type":"Image"}]},
    {"name":"fx","active":false,"components":[{"type":"SpriteAnimator","target":"pic"}]}]})");
  GameObject* copy = Instantiate("Prefabs/Anim");
  EXPECT_FALSE(copy->HasDeferredChildren());
  auto* animator = copy->builtChildren().at(1)->GetComponent<SpriteAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->target().get(), copy->FindChild("pic")->GetComponent<Image>());
}
