/*
 * Tests how the view manager creates, reuses, orders, animates and closes views, using a small
 * probe view and layouts written to the temporary resource root. The probe counts the calls it
 * receives in static counters, which the fixture resets before each test. Animated openings and
 * closings move `viewAniState` through opening, open, closing and close while frames are stepped,
 * and the tests time those changes against the engine clock. A request that comes during the
 * opposite animation is put off and retried, so several tests step on after the call and check
 * that nothing happened too early.
 */
#include "view/ui_manager.h"

#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/ease.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "ui/ui_test_world.h"

using namespace dispeller;
using engine::GameObject;

namespace {

// Counts what the view manager asks of a view; hides itself like an animated view would.
class ProbeView : public BaseView {
 public:
  // The counters are shared by the probe objects of both layouts, so numbers add up over "Probe"
  // and "Other". They must be reset whenever a test starts a new scenario.
  static inline int created = 0, opened = 0, closed = 0, openAniDone = 0, closeAniDone = 0;
  static void ResetCounts() { created = opened = closed = openAniDone = closeAniDone = 0; }
  // `created` rises only when an object is built, which separates a reused view from a new one.
  void Awake() override {
    BaseView::Awake();
    ++created;
  }
  // Activates the object again because `OnCloseAniComplete` switched it off at the end of the
  // previous closing.
  void Open(const ParamArgs&) override {
    ++opened;
    gameObject()->SetActive(true);
  }
  // Only counts. Hiding here would make the view vanish at the start of its closing animation,
  // since `Close` is called before the animation runs.
  void Close() override { ++closed; }
  void OnOpenAniComplete() override { ++openAniDone; }
  void OnCloseAniComplete() override {
    ++closeAniDone;
    gameObject()->SetActive(false);
  }
};

// The Fitter rests at (0, 100) rather than at the origin, so a slide that ends at zero is noticed.
// The backdrop starts with opacity 0x80 / 255, about 0.502, so an end value of 0.5 comes from the
// animation and not from the layout.
constexpr const char* kProbeLayout = R"({
  "name": "Probe",
  "components": [{"type": "Canvas"}, {"type": "ProbeView"}],
  "children": [
    {"name": "DarkBackground", "rect": {"stretch": true}, "components": [{"type": "Image", "color": "#10203080"}]},
    {"name": "Content", "children": [{"name": "Fitter", "rect": {"pos": [0, 100], "size": [800, 600]}}]}
  ]})";

// Tolerance for timings: a change of state is seen only at the end of a frame, up to one frame
// late.
constexpr float kFrame = 1.0f / 60.0f;

class UIManagerTest : public UiTestWorld {
 protected:
  void SetUp() override {
    UiTestWorld::SetUp();
    ProbeView::ResetCounts();
    // The layouts name the component by this string, so it must be registered before the first one
    // is opened.
    engine::ComponentRegistry::Register<ProbeView>("ProbeView");
    Write("UI/Probe.json", kProbeLayout);
    // Same content under a second name gives two separate views of one class. "Bare" lacks the
    // parts that animations move, and "NoView" lacks the view component.
    Write("UI/Other.json", kProbeLayout);
    Write("UI/Bare.json", R"({"name": "Bare", "components": [{"type": "Canvas"}, {"type": "ProbeView"}]})");
    Write("UI/NoView.json", R"({"name": "NoView", "components": [{"type": "Canvas"}]})");
    Write("Audio/ViewChain.wav", "silent");
  }
  UIManager& ui() { return UIManager::Instance(); }
  // For layouts that contain a `DarkBackground`; the result of the search is used without a null
  // check.
  static engine::Image* Backdrop(BaseView* view) {
    return view->gameObject()->FindDeep("DarkBackground")->GetComponent<engine::Image>();
  }
  static GameObject* Fitter(BaseView* view) { return view->gameObject()->FindDeep("Fitter"); }
  static int LinesContaining(const engine::LogCapture& capture, const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1, so a line that contains the text twice still counts once.
    for (const auto& line : capture.Texts()) n += line.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(UIManagerTest, OpeningTwiceReusesTheViewAndDefaultOrderCountsOpenings) {
  engine::LogCapture capture;
  BaseView* probe = ui().OpenView("Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->viewName, "Probe");
  // The default order is ten times the number of entries in `openedViews`, the new one included:
  // 10, 20, then 30 for the third opening.
  EXPECT_EQ(probe->canvas->sortingOrder, 10);
  BaseView* other = ui().OpenView("Other");
  EXPECT_EQ(other->canvas->sortingOrder, 20);
  // A second opening of an open view still appends an entry, so its order grows.
  EXPECT_EQ(ui().OpenView("Probe"), probe);
  EXPECT_EQ(probe->canvas->sortingOrder, 30);
  // An explicit order is taken as it is, yet the opening still adds an entry, which makes four in
  // the end.
  EXPECT_EQ(ui().OpenView("Other", 45), other);
  EXPECT_EQ(other->canvas->sortingOrder, 45);

  EXPECT_EQ(ProbeView::created, 2);
  EXPECT_EQ(ProbeView::opened, 4);
  EXPECT_EQ(LinesContaining(capture, "新创建界面：Probe"), 1);
  EXPECT_EQ(LinesContaining(capture, "新创建界面：Other"), 1);
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_EQ(ui().openedViews.size(), 4u);

  ui().CloseView("Probe");  // one entry out, the view kept
  EXPECT_EQ(ui().openedViews.size(), 3u);
  EXPECT_EQ(ui().GetView("Probe"), probe);
  EXPECT_EQ(ProbeView::closed, 1);
  // No animation ran, but a plain closing still reports its completion; the probe relies on that
  // call to hide itself.
  EXPECT_EQ(ProbeView::closeAniDone, 1);
}

TEST_F(UIManagerTest, CreationStepMakesTheUICameraTheCanvasCamera) {
  // The camera object has to be there before the view is created, as the creation step is what
  // links it to the canvas.
  GameObject* uiCamera = GameObject::Create("UICamera");
  auto* camera = uiCamera->AddComponent<engine::Camera>();
  BaseView* view = ui().OpenView("Probe");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->canvas->worldCamera.get(), camera);
}

TEST_F(UIManagerTest, AnimationsRunOnEngineTimeWithTheirDurationsAndOpacities) {
  struct Case {
    ViewAniType open;
    ViewAniType close;  // none: only the opening is timed
    float duration;     // of the timed animation
    float opacity;      // backdrop opacity at its end
  };
  const Case cases[] = {
      {ViewAniType::Normal, ViewAniType::none, 0.3f, 0.5f},
      {ViewAniType::NormalLate, ViewAniType::none, 1.3f, 0.5f},
      {ViewAniType::Fade, ViewAniType::none, 1.0f, 0.5f},
      {ViewAniType::FadeDark, ViewAniType::none, 1.0f, 1.0f},
      {ViewAniType::ChainDown, ViewAniType::none, 0.3f, 0.5f},
      {ViewAniType::Normal, ViewAniType::Normal, 0.3f, 0.0f},
      {ViewAniType::Fade, ViewAniType::Fade, 1.0f, 0.0f},
      {ViewAniType::FadeDark, ViewAniType::FadeDark, 1.0f, 0.0f},
      {ViewAniType::ChainDown, ViewAniType::ChainUp, 0.3f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << static_cast<int>(c.open) << " close "
                                    << static_cast<int>(c.close));
    // A fresh view per case, since a reused one would carry over its state and backdrop opacity.
    // The counters are reset afterwards because destroying the views also closes them and would be
    // counted.
    ui().DestroyAllView();
    ProbeView::ResetCounts();
    double t0 = engine::Time::time;
    BaseView* view = ui().OpenViewAni("Probe", 30, c.open);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewAniState, ViewAniState::opening);
    double openedAt = StepUntil([&] { return view->viewAniState == ViewAniState::open; });
    ASSERT_EQ(view->viewAniState, ViewAniState::open);
    if (c.close != ViewAniType::none) {
      // The clock restarts here, so a closing case is timed without its opening.
      t0 = engine::Time::time;
      ui().CloseViewAni("Probe", c.close);
      // The state changes inside the call, before a frame has passed.
      EXPECT_EQ(view->viewAniState, ViewAniState::closing);
      EXPECT_EQ(ProbeView::closed, 1);  // Close runs at the start of the animation
      EXPECT_EQ(ProbeView::closeAniDone, 0);
      double closedAt = StepUntil([&] { return view->viewAniState == ViewAniState::close; });
      ASSERT_EQ(view->viewAniState, ViewAniState::close);
      EXPECT_NEAR(closedAt - t0, c.duration, kFrame + 1e-4);
      EXPECT_EQ(ProbeView::closeAniDone, 1);
      EXPECT_EQ(Fitter(view)->rect.anchoredPosition, engine::Vector2(0, 100));  // back in place
    } else {
      // For example, NormalLate may be seen as open between 1.283 and 1.317 s after the call.
      EXPECT_NEAR(openedAt - t0, c.duration, kFrame + 1e-4);
    }
    engine::Image* backdrop = Backdrop(view);
    EXPECT_FLOAT_EQ(backdrop->color.a, c.opacity);
    // Only the opacity changes; the colour stays.
    EXPECT_FLOAT_EQ(backdrop->color.r, 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(backdrop->color.b, 0x30 / 255.0f);
  }
}

TEST_F(UIManagerTest, ChainAnimationsSlideTheFitterOneScreenHeightWithTheirCurves) {
  const float height = static_cast<float>(engine::Screen::height);
  BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);
  GameObject* fitter = Fitter(view);
  double t0 = engine::Time::time;
  while (view->viewAniState == ViewAniState::opening) {
    Frames(1);
    float t = static_cast<float>((engine::Time::time - t0) / 0.3);
    // The slide starts one screen height above the rest position and ends on it: the curve runs
    // from 0 to 1, so y runs from 100 + height to 100. After the first frame t is (1/60) / 0.3,
    // about 0.056.
    float expected = 100 + height * (1 - engine::Evaluate(engine::Ease::OutExpo, t));
    ASSERT_NEAR(fitter->rect.anchoredPosition.y, expected, 0.5f) << "at " << t;
  }
  EXPECT_EQ(fitter->rect.anchoredPosition, engine::Vector2(0, 100));

  ui().CloseViewAni("Probe", ViewAniType::ChainUp);
  t0 = engine::Time::time;
  while (view->viewAniState == ViewAniState::closing) {
    Frames(1);
    float t = static_cast<float>((engine::Time::time - t0) / 0.3);
    // On the last frame the Fitter is already back at y = 100, whereas the formula would give 100
    // + height at t = 1. Leaving the loop first avoids comparing the two.
    if (view->viewAniState == ViewAniState::close) break;  // put back at its place
    float expected = 100 + height * engine::Evaluate(engine::Ease::InQuad, t);
    ASSERT_NEAR(fitter->rect.anchoredPosition.y, expected, 0.5f) << "at " << t;
  }
  EXPECT_EQ(fitter->rect.anchoredPosition, engine::Vector2(0, 100));
}

TEST_F(UIManagerTest, OpeningWhileSlidingOutWaitsThenSlidesInAgain) {
  BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  ui().CloseViewAni("Probe", ViewAniType::ChainUp);
  // Six frames are 0.1 s of the 0.3 s slide, so the view is still closing when the next request
  // arrives.
  Frames(6);  // half-way out

  // The view is returned at once although its opening is put off, so a non-null result does not
  // mean that `Open` has run.
  EXPECT_EQ(ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown), view);
  EXPECT_EQ(view->viewAniState, ViewAniState::closing);
  EXPECT_EQ(ProbeView::opened, 1);  // not opened again yet

  StepUntil([&] { return view->viewAniState != ViewAniState::closing; });
  // The slide out must finish and report completion before the retry; passing straight from
  // closing to opening would fail here.
  EXPECT_EQ(view->viewAniState, ViewAniState::close);
  EXPECT_EQ(ProbeView::closeAniDone, 1);
  // The retry comes within 0.1 s after the slide out ended and starts one screen above.
  double closedAt = engine::Time::time;
  double reopenedAt = StepUntil([&] { return view->viewAniState == ViewAniState::opening; });
  // 0.1 s is the retry interval, plus one frame until the change is seen.
  EXPECT_LE(reopenedAt - closedAt, 0.1 + kFrame);
  EXPECT_EQ(ProbeView::opened, 2);
  // The probe was hidden when the slide out ended, so being active proves that `Open` ran again.
  EXPECT_TRUE(view->gameObject()->activeSelf());
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  EXPECT_EQ(Fitter(view)->rect.anchoredPosition, engine::Vector2(0, 100));
  EXPECT_EQ(ProbeView::openAniDone, 2);
}

TEST_F(UIManagerTest, ClosingWhileOpeningWaitsForTheOpening) {
  BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::Normal);
  // Asked for once only: the closing below has to come from the manager's own retry. Until then
  // `Close` must not be called, or the view would be told to close in the middle of its opening.
  ui().CloseViewAni("Probe", ViewAniType::Normal);
  EXPECT_EQ(view->viewAniState, ViewAniState::opening);
  EXPECT_EQ(ProbeView::closed, 0);
  // Being open has to be visible at the end of at least one frame before the put-off closing takes
  // over.
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  EXPECT_EQ(ProbeView::openAniDone, 1);
  StepUntil([&] { return view->viewAniState == ViewAniState::close; });
  EXPECT_EQ(view->viewAniState, ViewAniState::close);
  EXPECT_EQ(ProbeView::closed, 1);
  EXPECT_EQ(ProbeView::closeAniDone, 1);
}

TEST_F(UIManagerTest, ReopeningASlideBrokenOffHalfWayStillEndsAtTheRestPosition) {
  // Opened again while sliding in (a second level-up), and again after a closing slide that was
  // put off while it slid in: each slide ends where the Fitter rests, never half-way up.
  BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);
  Frames(3);
  // Three frames are 0.05 s, a sixth of the slide. A y above 200 means the Fitter is still more
  // than 100 away from its rest position, so the second opening really interrupts a slide. Taking
  // the position at that moment as the rest position would leave the view too high.
  ASSERT_GT(Fitter(view)->rect.anchoredPosition.y, 200);
  ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  EXPECT_EQ(Fitter(view)->rect.anchoredPosition, engine::Vector2(0, 100));

  ui().DestroyAllView();
  ProbeView::ResetCounts();
  view = ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);
  Frames(3);
  ui().CloseViewAni("Probe", ViewAniType::ChainUp);  // put off: still sliding in
  ui().OpenViewAni("Probe", 30, ViewAniType::ChainDown);  // cancels the closing put off
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  // 30 frames are 0.5 s, or five retry intervals of 0.1 s.
  Frames(30);  // well past every retry of the put-off closing
  EXPECT_EQ(view->viewAniState, ViewAniState::open);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_EQ(ProbeView::closed, 0);
  EXPECT_EQ(Fitter(view)->rect.anchoredPosition, engine::Vector2(0, 100));
}

TEST_F(UIManagerTest, ATypeWithoutAnimationForItsDirectionFinishesAtOnce) {
  // Otherwise the view stays "opening" ("closing") and the next animated closing (opening)
  // is put off for ever.
  for (ViewAniType open : {ViewAniType::none, ViewAniType::ChainUp}) {
    SCOPED_TRACE(static_cast<int>(open));
    ui().DestroyAllView();
    ProbeView::ResetCounts();
    BaseView* view = ui().OpenViewAni("Probe", 30, open);
    // No frame is stepped before this check, so the opening has to complete inside the call.
    // ChainUp only describes a closing, and `none` describes nothing.
    EXPECT_EQ(view->viewAniState, ViewAniState::open);
    EXPECT_EQ(ProbeView::openAniDone, 1);
    ui().CloseViewAni("Probe", ViewAniType::Normal);
    StepUntil([&] { return view->viewAniState == ViewAniState::close; });
    EXPECT_EQ(view->viewAniState, ViewAniState::close);
  }
  // The counterpart for closing: NormalLate and ChainDown only describe openings, so the view must
  // be closed when the call returns and ready to open again.
  for (ViewAniType close : {ViewAniType::none, ViewAniType::NormalLate, ViewAniType::ChainDown}) {
    SCOPED_TRACE(static_cast<int>(close));
    ui().DestroyAllView();
    ProbeView::ResetCounts();
    BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::Normal);
    StepUntil([&] { return view->viewAniState == ViewAniState::open; });
    ui().CloseViewAni("Probe", close);
    EXPECT_EQ(view->viewAniState, ViewAniState::close);
    EXPECT_EQ(ProbeView::closeAniDone, 1);
    ui().OpenViewAni("Probe", 30, ViewAniType::Normal);
    EXPECT_EQ(view->viewAniState, ViewAniState::opening);
  }
}

TEST_F(UIManagerTest, PlainClosingOfAnAnimatedViewKeepsItsState) {
  BaseView* view = ui().OpenViewAni("Probe", 30, ViewAniType::Normal);
  StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  ui().CloseView("Probe");
  // `viewAniState` follows animations only. After a plain closing it still says open although the
  // view is closed and has left `openedViews`, so it cannot tell whether a view is shown.
  EXPECT_EQ(view->viewAniState, ViewAniState::open);
  EXPECT_EQ(ProbeView::closed, 1);
  EXPECT_EQ(ProbeView::closeAniDone, 1);
  EXPECT_TRUE(ui().openedViews.empty());
}

TEST_F(UIManagerTest, AfterDestroyAllViewOpeningCreatesTheViewAgain) {
  BaseView* first = ui().OpenView("Probe");
  // The reference can still be asked after the object is gone; the raw pointer `first` must not be
  // used from then on.
  engine::Ref<BaseView> firstRef = first->RefAs<BaseView>();
  ui().OpenView("Other");
  ui().DestroyAllView();
  EXPECT_FALSE(firstRef.IsValid());
  EXPECT_TRUE(ui().views.empty());
  EXPECT_TRUE(ui().openedViews.empty());
  // Destroying runs the usual closing calls first, once for each of the two views.
  EXPECT_EQ(ProbeView::closed, 2);
  EXPECT_EQ(ProbeView::closeAniDone, 2);
  EXPECT_EQ(ui().GetView("Probe"), nullptr);

  engine::LogCapture capture;
  BaseView* again = ui().OpenView("Probe");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(capture.Contains("新创建界面：Probe"));
  EXPECT_EQ(ProbeView::created, 3);
  // The count of opened entries began again from nothing, so the default order is back at 10.
  EXPECT_EQ(again->canvas->sortingOrder, 10);

  // CloseAllView forgets the views but leaves their objects.
  engine::Ref<BaseView> againRef = again->RefAs<BaseView>();
  ui().CloseAllView();
  EXPECT_TRUE(againRef.IsValid());
  EXPECT_EQ(ui().GetView("Probe"), nullptr);
}

TEST_F(UIManagerTest, MissingAnimationPartsAreLoggedAndTheStateStillAdvances) {
  engine::LogCapture capture;
  BaseView* view = ui().OpenViewAni("Bare", 30, ViewAniType::ChainDown);
  ASSERT_NE(view, nullptr);
  // A missing part is logged and skipped. The state change does not depend on it and still takes
  // the full 0.3 s; otherwise the view would stay opening and hold up later closings.
  EXPECT_TRUE(capture.Contains("DarkBackground 为空！"));
  EXPECT_TRUE(capture.Contains("Fitter 为空！"));
  double t0 = engine::Time::time;
  double openedAt = StepUntil([&] { return view->viewAniState == ViewAniState::open; });
  EXPECT_EQ(view->viewAniState, ViewAniState::open);
  EXPECT_NEAR(openedAt - t0, 0.3, kFrame + 1e-4);
}

TEST_F(UIManagerTest, LayoutsWithoutAViewOpenNothing) {
  struct Case {
    const char* name;
    const char* error;
  };
  // Two ways to fail: no layout of that name, and a layout that loads but has no view component.
  // Both must return null from the plain and the animated call and leave no entry behind.
  const Case cases[] = {{"Nope", "界面创建失败：Nope"}, {"NoView", "界面布局没有 BaseView 组件：NoView"}};
  for (const Case& c : cases) {
    engine::LogCapture capture;
    EXPECT_EQ(ui().OpenView(c.name), nullptr);
    EXPECT_EQ(ui().OpenViewAni(c.name, 10, ViewAniType::Normal), nullptr);
    EXPECT_TRUE(capture.Contains(c.error)) << c.name;
    EXPECT_EQ(ui().GetView(c.name), nullptr);
    EXPECT_TRUE(ui().openedViews.empty());
  }
  // This layout was instantiated before the missing component was noticed, so the manager has to
  // destroy the object itself.
  EXPECT_EQ(engine::World::Get().Find("NoView"), nullptr);  // the stray object is gone
}
