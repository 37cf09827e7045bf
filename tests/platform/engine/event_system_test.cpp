/*
 * Drives the UI event handling from queued pointer input to handler calls. Each test builds a
 * small canvas tree, pushes Down, Move and Up events, then calls Frames so that they are
 * processed; until then nothing is delivered. Results are read from a test's own list of clicked
 * button names, or from the shared events log that Gesture writes. The last test also builds a
 * draw list, to show that a mask cuts drawing and hits alike.
 */
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_mask.h"
#include "platform/engine/ui_renderer.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Shared by all Gesture instances, so SetUp empties it before each test.
std::vector<std::string> events;

class Gesture : public Component, public IPointerDownHandler, public IPointerUpHandler,
                public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    // The fraction of x is dropped, which keeps the text exact for whole pixels.
    events.push_back("drag " + std::to_string(static_cast<int>(e.position.x)));
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

GameObject* MakeCanvas(const std::string& name, int order) {
  GameObject* root = GameObject::Create(name);
  root->AddComponent<Canvas>()->sortingOrder = order;
  return root;
}

// A 200×200 clickable square centred on the screen.
Button* MakeButton(GameObject* parent, const std::string& name, std::vector<std::string>& clicks) {
  // The Image gives the ray something to hit, and the Button on the same object takes the click.
  // The listener keeps a reference to clicks, so that vector must outlive any frame in which the
  // button can be tapped; the name is copied.
  GameObject* object = GameObject::Create(name, parent);
  object->rect.sizeDelta = {200, 200};
  object->AddComponent<Image>();
  auto* button = object->AddComponent<Button>();
  button->AddListener([&clicks, name] { clicks.push_back(name); });
  return button;
}

// Queues press and release together, so one frame handles the whole click.
void Tap(Vector2 p) {
  Input::PushPointer({PointerAction::Down, 0, p});
  Input::PushPointer({PointerAction::Up, 0, p});
}

// Middle of a 1080×1920 screen, where objects with the default anchors and position land.
const Vector2 kCentre{540, 960};

}  // namespace

class EventSystemTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    events.clear();
  }
};

TEST_F(EventSystemTest, ClickGoesToTheTopmostTargetByCanvasOrderThenSiblingOrder) {
  std::vector<std::string> clicks;
  GameObject* low = MakeCanvas("low", 10);
  GameObject* high = MakeCanvas("high", 20);
  MakeButton(high, "highFirst", clicks);
  // Both buttons cover the same square, so only sibling order decides between them.
  MakeButton(high, "highSecond", clicks);  // later sibling draws on top
  MakeButton(low, "lowOnly", clicks);
  // The low canvas is created last but its sorting order keeps it below.
  Tap(kCentre);
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"highSecond"});

  high->SetActive(false);
  Tap(kCentre);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"highSecond", "lowOnly"}));

  // A press that misses every target clicks nothing.
  Tap({10, 10});
  Frames(1);
  EXPECT_EQ(clicks.size(), 2u);
  (void)low;
}

TEST_F(EventSystemTest, OpacityGroupsAndInteractabilityGateClicks) {
  std::vector<std::string> clicks;
  GameObject* canvas = MakeCanvas("c", 0);
  MakeButton(canvas, "under", clicks);
  GameObject* overlay = GameObject::Create("overlay", canvas);
  overlay->rect.Stretch();
  auto* group = overlay->AddComponent<CanvasGroup>();
  Button* top = MakeButton(overlay, "top", clicks);

  // Three taps under three settings leave one click. The first passes through the overlay to
  // "under"; the second stops at the disabled button; the third stops there too, because the group
  // above switches off a button that is itself interactable.
  group->blocksRaycasts = false;  // rays pass through the whole overlay
  Tap(kCentre);
  Frames(1);
  group->blocksRaycasts = true;
  top->interactable = false;  // hit, but not clickable: it still blocks what is below
  Tap(kCentre);
  Frames(1);
  top->interactable = true;
  group->interactable = false;
  Tap(kCentre);
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"under"});
}

TEST_F(EventSystemTest, DragSequenceAndClickCancelledByDrag) {
  GameObject* canvas = MakeCanvas("c", 0);
  GameObject* pad = GameObject::Create("pad", canvas);
  pad->rect.Stretch();
  pad->AddComponent<Image>();
  pad->AddComponent<Gesture>();

  Input::PushPointer({PointerAction::Down, 0, {500, 500}});
  Input::PushPointer({PointerAction::Move, 0, {505, 500}});  // below the drag threshold
  // 40 px from the press is far enough, while 5 px was not. This one move yields both "begin" and
  // "drag 540", so the handler gets the position of the crossing move as its first drag.
  Input::PushPointer({PointerAction::Move, 0, {540, 500}});
  Input::PushPointer({PointerAction::Move, 0, {600, 500}});
  Input::PushPointer({PointerAction::Up, 0, {600, 500}});
  Frames(1);
  // The same object handles press and drag, so the release still counts as its click.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag 540", "drag 600", "up",
                                              "click", "end"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndTouchCountFollows) {
  GameObject* canvas = MakeCanvas("c", 0);
  GameObject* panel = GameObject::Create("panel", canvas);
  panel->rect.Stretch();
  panel->AddComponent<Gesture>();
  GameObject* icon = GameObject::Create("icon", panel);
  // The panel has no graphic, so a ray can't hit it directly. A press on the icon climbs to the
  // panel's Gesture, whereas the second finger at (100, 100) is inside the panel but off the icon
  // and reaches no handler.
  icon->AddComponent<Image>();  // hit target without handlers of its own

  Input::PushPointer({PointerAction::Down, 0, kCentre});
  Input::PushPointer({PointerAction::Down, 1, {100, 100}});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(events, std::vector<std::string>{"down"});  // the second finger hit nothing
  Input::PushPointer({PointerAction::Up, 0, kCentre});
  Frames(1);
  // Finger 1 is still down; a touch counts even when it hit nothing.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, WorldCanvasIsHitThroughItsCamera) {
  GameObject* cameraObject = GameObject::Create("UICamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetPosition({1000, 0});
  GameObject* world = GameObject::Create("world");
  auto* canvas = world->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  std::vector<std::string> clicks;
  Button* b = MakeButton(world, "thing", clicks);
  b->gameObject()->rect.anchoredPosition = {1000, 0};  // in view at the screen centre
  Tap(kCentre);
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"thing"});
  // The point lies (100, 50) from the camera. Added to the screen centre (540, 960) that gives
  // (640, 1010), one pixel per world unit with y growing upwards.
  Vector2 screen = camera->WorldToScreenPoint({1100, 50});
  EXPECT_FLOAT_EQ(screen.x, 640);
  EXPECT_FLOAT_EQ(screen.y, 1010);
}

TEST_F(EventSystemTest, AMaskClipsTheDrawingAndTheHitsOfWhatLiesBelowIt) {
  // A 200×200 viewport at the centre holding a button that reaches 300 px above it.
  GameObject* root = MakeCanvas("Canvas", 0);
  GameObject* viewport = GameObject::Create("Viewport", root);
  viewport->rect.sizeDelta = {200, 200};
  viewport->AddComponent<RectMask>();
  std::vector<std::string> clicks;
  Button* tall = MakeButton(viewport, "Tall", clicks);
  // Centred on y 960, the button spans 560 to 1360 and the viewport 860 to 1060. The second tap,
  // at 1260, is therefore inside the button but cut off by the mask.
  tall->gameObject()->rect.sizeDelta = {200, 800};
  Frames(1);

  Tap(kCentre);
  Tap(kCentre + Vector2{0, 300});  // on the button, but outside the viewport
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"Tall"});

  DrawList list;
  BuildDrawList(list);
  // The button's Image is the only graphic, hence a single batch.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_TRUE(list.batches[0].clipped);
  // Left is 540 - 100 and top is 960 - 100; a centred square has the same numbers from either
  // screen edge.
  EXPECT_EQ(list.batches[0].clip, (Rect{440, 860, 200, 200}));  // screen pixels, top left origin
}
