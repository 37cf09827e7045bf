#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "support/test_world.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

std::vector<std::string> calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { calls.push_back(tag + ".Awake"); }
  void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
  void Start() override { calls.push_back(tag + ".Start"); }
  void Update() override { calls.push_back(tag + ".Update"); }
  void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class SelfDestroyer : public Component {
 public:
  bool atEndOfFrame = false;
  Ref<GameObject> seenAfterDestroy;
  void Update() override {
    seenAfterDestroy = gameObject()->ref();
    if (atEndOfFrame) GameObject::DestroyAtEndOfFrame(gameObject());
    else GameObject::Destroy(gameObject());
    // Still safe to touch our own members: memory goes at the end of the frame.
    calls.push_back(seenAfterDestroy.IsValid() ? "valid" : "gone");
  }
};

// Fails in Update and LateUpdate, with a standard exception or with anything else.
class Thrower : public Component {
 public:
  explicit Thrower(bool standard) : standard_(standard) {}
  void Update() override { Fail("Update"); }
  void LateUpdate() override { Fail("LateUpdate"); }

 private:
  void Fail(const std::string& what) {
    calls.push_back(gameObject()->name + "." + what);
    if (standard_) throw std::runtime_error("boom");
    throw 7;
  }
  bool standard_;
};

class Spawner : public Component {
 public:
  void Update() override {
    if (!spawned) {
      spawned = true;
      GameObject::Create("spawned")->AddComponent<Recorder>("late");
    }
  }
  bool spawned = false;
};

// Counts its updates; `started` tells when the world has started it.
class UpdateCounter : public Component {
 public:
  bool started = false;
  int updates = 0;
  void Start() override { started = true; }
  void Update() override { ++updates; }
};

// Fails when enabled, so that the callbacks of an activation stop partway through the scene.
class FailsOnEnable : public Component {
 public:
  void OnEnable() override { throw std::runtime_error("no"); }
};

// Makes a change to the scene from inside the update pass, ahead of every other updater.
class SceneChanger : public Component {
 public:
  std::function<void()> change;
  void Update() override {
    if (!change) return;
    auto now = std::move(change);
    change = nullptr;
    now();
  }
};

}  // namespace

class WorldTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    calls.clear();
  }
};

TEST_F(WorldTest, HandlesReadAsGoneOnceDestroyedNowOrAtEndOfFrame) {
  struct Case {
    bool atEndOfFrame;
    const char* seenRightAfter;
  };
  for (Case c : {Case{false, "gone"}, Case{true, "valid"}}) {
    calls.clear();
    GameObject* object = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", object);
    auto* destroyer = object->AddComponent<SelfDestroyer>();
    destroyer->atEndOfFrame = c.atEndOfFrame;
    Ref<GameObject> handle = object->ref();
    Ref<GameObject> childHandle = child->ref();
    Ref<SelfDestroyer> componentHandle = destroyer->RefAs<SelfDestroyer>();
    Frames(1);
    ASSERT_EQ(calls, std::vector<std::string>{c.seenRightAfter}) << c.atEndOfFrame;
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(childHandle.IsValid());
    EXPECT_FALSE(componentHandle.IsValid());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(engine::World::Get().roots().empty());
  }
}

// Handles come from the scene's own hold on an object: wherever it sits (a root, a child behind
// an empty place, moved between them) a handle reaches it and equals the earlier ones, and one
// taken once it is destroyed reads as gone.
TEST_F(WorldTest, HandlesReachTheirObjectWhereverTheSceneHoldsIt) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  GameObject* other = GameObject::Create("other", root);
  EXPECT_EQ(root->ref().get(), root);
  EXPECT_EQ(child->ref().get(), child);
  const Ref<GameObject> early = other->ref();
  GameObject::Destroy(child);
  EXPECT_EQ(child->ref().get(), nullptr);
  for (GameObject* parent : {static_cast<GameObject*>(nullptr), root}) {
    other->SetParent(parent);
    EXPECT_EQ(other->ref().get(), other);
    EXPECT_TRUE(other->ref() == early);
  }
  GameObject::Destroy(root);
  EXPECT_FALSE(other->ref().IsValid());
  EXPECT_FALSE(early.IsValid());
  Frames(1);
  EXPECT_TRUE(engine::World::Get().roots().empty());
}

// Whatever ends a target (destroyed now, at the end of the frame, with its parent, by a scene
// change), its handles read as empty from then on, and stay so once new items have taken the
// slots its memory gave back; a handle made from it after its end reads as empty too and equals
// the earlier ones. Deactivation ends nothing.
TEST_F(WorldTest, HandlesStayEmptyOnceTheirTargetEndsAndItsSlotIsTaken) {
  struct Case {
    const char* what;
    void (*end)(GameObject* object, GameObject* parent);
    bool validInTheFrame;  // right after `end`, before the frame's end
    bool validAfterIt;
  };
  const Case cases[] = {
      {"kept", [](GameObject*, GameObject*) {}, true, true},
      {"deactivated", [](GameObject* o, GameObject*) { o->SetActive(false); }, true, true},
      {"destroyed", [](GameObject* o, GameObject*) { GameObject::Destroy(o); }, false, false},
      {"at end of frame", [](GameObject* o, GameObject*) { GameObject::DestroyAtEndOfFrame(o); },
       true, false},
      {"with its parent", [](GameObject*, GameObject* p) { GameObject::Destroy(p); }, false, false},
      {"by a scene change", [](GameObject*, GameObject*) { engine::World::Get().LoadScene(); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("object", parent);
    auto* recorder = object->AddComponent<Recorder>("r");
    const Ref<GameObject> handle = object->ref();
    const Ref<Recorder> componentHandle = recorder->RefAs<Recorder>();
    const Ref<Component> asComponent = componentHandle;
    c.end(object, parent);
    const Ref<GameObject> madeAfter = object->ref();
    const Ref<Component> componentMadeAfter = recorder->RefAs<Component>();
    EXPECT_EQ(handle.get(), c.validInTheFrame ? object : nullptr);
    EXPECT_EQ(asComponent.get(), c.validInTheFrame ? recorder : nullptr);
    EXPECT_EQ(madeAfter.get(), handle.get());
    EXPECT_EQ(componentMadeAfter.get(), asComponent.get());
    EXPECT_TRUE(madeAfter == handle);
    EXPECT_TRUE(componentMadeAfter == asComponent);
    Frames(1);
    // The freed slots are taken again by the next items made.
    std::vector<Ref<GameObject>> newObjects;
    std::vector<Ref<Component>> newComponents;
    for (int i = 0; i < 8; ++i) {
      GameObject* newcomer = GameObject::Create("newcomer");
      newObjects.push_back(newcomer->ref());
      newComponents.push_back(newcomer->AddComponent<Recorder>("n")->RefAs<Component>());
    }
    EXPECT_EQ(handle.IsValid(), c.validAfterIt);
    EXPECT_EQ(componentHandle.IsValid(), c.validAfterIt);
    EXPECT_EQ(asComponent.IsValid(), c.validAfterIt);
    for (size_t i = 0; i < newObjects.size(); ++i) {
      EXPECT_TRUE(newObjects[i].IsValid() && newComponents[i].IsValid());
      EXPECT_FALSE(newObjects[i] == handle);
      EXPECT_FALSE(newComponents[i] == asComponent);
    }
    engine::World::Get().Clear();
    Frames(1);
  }
  // Empty handles are all equal; a copy of a component is an item of its own, whose end leaves
  // its source's handles as they were.
  EXPECT_TRUE(Ref<GameObject>() == Ref<GameObject>(static_cast<GameObject*>(nullptr)));
  EXPECT_FALSE(Ref<GameObject>(nullptr).IsValid());
  const Recorder source("source");
  const Ref<const Recorder> sourceHandle(&source);
  {
    const Recorder copy(source);
    EXPECT_FALSE(Ref<const Recorder>(&copy) == sourceHandle);
  }
  EXPECT_EQ(sourceHandle.get(), &source);
}

// An object's own canvas is the last one added to it while that one lives; below it, objects
// find the nearest living canvas above them.
TEST_F(WorldTest, ObjectsFindTheNearestLivingCanvasAboveThem) {
  GameObject* screen = GameObject::Create("screen");
  auto* outer = screen->AddComponent<engine::Canvas>();
  GameObject* panel = GameObject::Create("panel", screen);
  GameObject* leaf = GameObject::Create("leaf", panel);
  EXPECT_EQ(panel->OwnCanvas(), nullptr);
  EXPECT_EQ(leaf->GetCanvas(), outer);
  panel->AddComponent<engine::Canvas>();
  auto* inner = panel->AddComponent<engine::Canvas>();
  EXPECT_EQ(panel->OwnCanvas(), inner);
  EXPECT_EQ(leaf->GetCanvas(), inner);
  GameObject::Destroy(panel);
  EXPECT_EQ(panel->OwnCanvas(), nullptr);
  EXPECT_EQ(screen->OwnCanvas(), outer);
  Frames(1);
  EXPECT_EQ(GameObject::Create("late", screen)->GetCanvas(), outer);
}

TEST_F(WorldTest, LifecycleOrderUpdateBeforeLateAndStartBeforeFirstUpdate) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject::Create("b")->AddComponent<Recorder>("b");
  Frames(2);
  std::vector<std::string> expected = {
      "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
      "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(calls, expected);
}

TEST_F(WorldTest, AFailingCallbackIsLoggedAndThePassGoesOnWithTheNextComponent) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject::Create("std")->AddComponent<Thrower>(true);
  GameObject::Create("other")->AddComponent<Thrower>(false);
  GameObject::Create("b")->AddComponent<Recorder>("b");
  Frames(1);
  calls.clear();
  engine::LogCapture log;
  Frames(2);
  const std::vector<std::string> frame = {"a.Update",     "std.Update",     "other.Update",
                                          "b.Update",     "a.LateUpdate",   "std.LateUpdate",
                                          "other.LateUpdate", "b.LateUpdate"};
  std::vector<std::string> expected = frame;
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(calls, expected);
  const std::vector<std::string> errors = {
      "Update failed on \"std\": boom", "Update failed on \"other\"",
      "LateUpdate failed on \"std\": boom", "LateUpdate failed on \"other\""};
  std::vector<std::string> expectedErrors = errors;
  expectedErrors.insert(expectedErrors.end(), errors.begin(), errors.end());
  EXPECT_EQ(log.Errors(), expectedErrors);
}

TEST_F(WorldTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                             "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldTest, DeactivationStopsCallbacksAndReactivationResumes) {
  GameObject* parent = GameObject::Create("parent");
  auto* r = GameObject::Create("child", parent)->AddComponent<Recorder>("c");
  Frames(1);
  calls.clear();
  parent->SetActive(false);
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"c.OnDisable"});
  EXPECT_FALSE(r->isActiveAndEnabled());
  calls.clear();
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

// Random activations, enablings, moves, destructions and additions, made between frames or
// from inside the pass, some stopped partway by a failing OnEnable: in every frame the pass calls
// exactly the components that are started, enabled, alive and on an object active in the
// hierarchy.
TEST_F(WorldTest, ThePassCallsExactlyTheStartedEnabledLiveComponentsOfActiveObjects) {
  engine::LogCapture log;
  auto* changer = GameObject::Create("changer")->AddComponent<SceneChanger>();
  std::vector<GameObject*> roots;
  std::vector<Ref<GameObject>> objects;
  std::vector<Ref<UpdateCounter>> counters;
  std::mt19937 random(14);
  auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  auto make = [&](GameObject* parent) {
    GameObject* o = GameObject::Create("o" + std::to_string(objects.size()), parent);
    if (below(3) == 0) o->AddComponent<FailsOnEnable>();
    for (size_t i = 0, n = 1 + below(2); i < n; ++i)
      counters.emplace_back(o->AddComponent<UpdateCounter>());
    objects.push_back(o->ref());
  };
  for (int r = 0; r < 3; ++r) roots.push_back(GameObject::Create("root" + std::to_string(r)));
  make(roots[0]);
  for (int i = 0; i < 24; ++i) make(below(2) ? roots[below(3)] : objects[below(objects.size())].get());
  for (int frame = 0; frame < 600; ++frame) {
    const size_t op = below(6);
    GameObject* o = objects[below(objects.size())].get();
    Ref<UpdateCounter> counter = counters[below(counters.size())];
    std::function<void()> change = [&, op, o, counter] {
      if (op == 5) {
        if (o) GameObject::Destroy(o);
        else make(roots[below(3)]);
        return;
      }
      if (!o) return;
      if (op <= 1) o->SetActive(!o->activeSelf());
      else if (op == 2 && counter) counter->SetEnabled(!counter->enabled());
      else if (op == 3) make(o);
      else if (op == 4 && o->parent()) o->SetParent(roots[below(3)]);
    };
    if (below(2)) {
      changer->change = change;
    } else {
      try {
        change();
      } catch (const std::exception&) {
      }
    }
    for (const auto& c : counters)
      if (c) c->updates = 0;
    Frames(1);
    for (const auto& c : counters) {
      const UpdateCounter* live = c.get();
      if (!live) continue;
      ASSERT_EQ(live->updates, live->started && live->isActiveAndEnabled() ? 1 : 0)
          << "frame " << frame << ", " << live->gameObject()->PathName();
    }
  }
}

TEST_F(WorldTest, SceneChangeKeepsOnlyPersistentRoots) {
  GameObject* kept = GameObject::Create("kept");
  GameObject::DontDestroyOnLoad(kept);
  Ref<GameObject> lost = GameObject::Create("lost")->ref();
  engine::World::Get().LoadScene();
  EXPECT_TRUE(kept->ref().IsValid());
  EXPECT_FALSE(lost.IsValid());
}

TEST_F(WorldTest, HierarchySearchAndSiblingOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", root);
  GameObject* deepFitter = GameObject::Create("Fitter", GameObject::Create("x", a));
  GameObject* shallowFitter = GameObject::Create("Fitter", b);
  EXPECT_EQ(root->FindDeep("Fitter"), deepFitter);  // pre-order: a's subtree comes first
  EXPECT_EQ(root->FindPath("b/Fitter"), shallowFitter);
  EXPECT_EQ(root->FindPath("b/missing"), nullptr);
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  b->SetParent(a);
  EXPECT_EQ(root->childCount(), 1);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(b->PathName(), "root/a/b");
}

namespace {

std::vector<std::string> ChildNames(const GameObject* parent) {
  std::vector<std::string> names;
  for (const auto& child : parent->children()) names.push_back(child->name);
  return names;
}

// The batched move must leave exactly the order that one SetAsFirstSibling per item leaves,
// including repeated items, nulls and an item under another parent.
TEST_F(WorldTest, BatchedMoveToFrontMatchesMovingOneByOne) {
  const std::vector<std::vector<int>> moves = {{}, {3}, {0, 1, 2, 3, 4, 5}, {5, 4, 3}, {2, 4, 2, 0}, {1, -1, 4, 6}};
  for (const auto& sequence : moves) {
    GameObject* one = GameObject::Create("one");
    GameObject* batch = GameObject::Create("batch");
    GameObject* elsewhere = GameObject::Create("elsewhere");
    std::vector<GameObject*> oneKids, batchKids;
    for (int i = 0; i < 6; ++i) {
      oneKids.push_back(GameObject::Create(std::to_string(i), one));
      batchKids.push_back(GameObject::Create(std::to_string(i), batch));
    }
    GameObject::Create("x", elsewhere);
    GameObject* stray = GameObject::Create("stray", elsewhere);
    std::vector<GameObject*> items;
    for (int index : sequence) {
      if (index < 0) {
        items.push_back(nullptr);
      } else if (index == 6) {
        items.push_back(stray);
      } else {
        oneKids[index]->SetAsFirstSibling();
        items.push_back(batchKids[index]);
      }
    }
    GameObject::MoveToFrontInTurn(items);
    EXPECT_EQ(ChildNames(batch), ChildNames(one)) << "sequence of " << sequence.size();
    if (std::find(sequence.begin(), sequence.end(), 6) != sequence.end()) {
      EXPECT_EQ(elsewhere->GetChild(0), stray);
    }
  }
}

// Depth ordering repeats every frame with the same items, already at the front, only a few of
// them trading places: rounds of that (and a round that moves only some of them) still end
// exactly as moving one by one.
TEST_F(WorldTest, RepeatedMovesOfTheFrontItemsMatchMovingOneByOne) {
  GameObject* one = GameObject::Create("one");
  GameObject* batch = GameObject::Create("batch");
  std::vector<GameObject*> oneKids, batchKids;
  for (int i = 0; i < 8; ++i) {
    oneKids.push_back(GameObject::Create(std::to_string(i), one));
    batchKids.push_back(GameObject::Create(std::to_string(i), batch));
  }
  const std::vector<std::vector<int>> rounds = {
      {0, 1, 2, 3, 4}, {3, 4, 2, 0, 1}, {3, 4, 2, 0, 1}, {4, 3, 2, 1, 0}, {1, 0}, {7, 6, 0, 1, 2, 3, 4, 5},
      // The front already in order save for a repeat of an item that is in its place.
      {5, 4, 3, 2, 1, 0, 6, 7}, {3, 4, 3, 2, 1, 0, 6, 7}};
  for (const auto& round : rounds) {
    std::vector<GameObject*> items;
    for (int index : round) {
      oneKids[index]->SetAsFirstSibling();
      items.push_back(batchKids[index]);
    }
    GameObject::MoveToFrontInTurn(items);
    ASSERT_EQ(ChildNames(batch), ChildNames(one)) << "round of " << round.size();
    for (int i = 0; i < batch->childCount(); ++i) EXPECT_EQ(batch->GetChild(i)->GetSiblingIndex(), i);
  }
}

}  // namespace

namespace {

// A large parent's children under a random mix of moves, removals and additions keep the order
// a plain list given the same operations keeps, and each child reports its index in it.
TEST_F(WorldTest, SiblingOrderHoldsThroughMovesRemovalsAndAdditions) {
  std::mt19937 random(7);
  GameObject* parent = GameObject::Create("parent");
  GameObject* other = GameObject::Create("other");
  std::vector<GameObject*> model;
  int made = 0;
  auto add = [&] { model.push_back(GameObject::Create(std::to_string(made++), parent)); };
  for (int i = 0; i < 200; ++i) add();
  auto pick = [&] { return std::uniform_int_distribution<size_t>(0, model.size() - 1)(random); };
  for (int step = 0; step < 600; ++step) {
    const size_t at = pick();
    GameObject* child = model[at];
    switch (step % 6) {
      case 0:
        GameObject::Destroy(child);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:
        child->SetParent(other);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 2: {
        const size_t to = pick();
        child->SetSiblingIndex(static_cast<int>(to));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), child);
        break;
      }
      case 3: {
        GameObject* second = model[pick()];
        GameObject::MoveToFrontInTurn({child, second});
        for (GameObject* moved : {child, second}) {
          model.erase(std::find(model.begin(), model.end(), moved));
          model.insert(model.begin(), moved);
        }
        break;
      }
      default:
        add();
    }
    ASSERT_EQ(parent->childCount(), static_cast<int>(model.size())) << "step " << step;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(parent->GetChild(static_cast<int>(i)), model[i]) << "step " << step;
      ASSERT_EQ(model[i]->GetSiblingIndex(), static_cast<int>(i)) << "step " << step;
    }
  }
}

// Children leaving in a run with no read in between (a sweep of expired effects) and children
// joining among them leave the order a plain list keeps; so do moves and searches right after.
TEST_F(WorldTest, SiblingOrderHoldsWhenManyChildrenLeaveBeforeTheNextRead) {
  std::mt19937 random(11);
  GameObject* parent = GameObject::Create("parent");
  GameObject* other = GameObject::Create("other");
  std::vector<GameObject*> model;
  int made = 0;
  auto add = [&] { model.push_back(GameObject::Create(std::to_string(made++), parent)); };
  for (int i = 0; i < 1000; ++i) add();
  for (int round = 0; round < 20; ++round) {  // 30 leave and 10 join in each
    for (int step = 0; step < 40; ++step) {
      const size_t at = std::uniform_int_distribution<size_t>(0, model.size() - 1)(random);
      if (step % 4 == 3) {
        add();
        continue;
      }
      if (step % 2) GameObject::Destroy(model[at]);
      else model[at]->SetParent(other);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    GameObject* last = model.back();
    ASSERT_EQ(last->GetSiblingIndex(), static_cast<int>(model.size()) - 1) << "round " << round;
    ASSERT_EQ(parent->FindChild(last->name), last);
    last->SetAsFirstSibling();
    model.pop_back();
    model.insert(model.begin(), last);
    ASSERT_EQ(parent->childCount(), static_cast<int>(model.size())) << "round " << round;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(parent->GetChild(static_cast<int>(i)), model[i]) << "round " << round;
      ASSERT_EQ(model[i]->GetSiblingIndex(), static_cast<int>(i)) << "round " << round;
    }
  }
}

}  // namespace
