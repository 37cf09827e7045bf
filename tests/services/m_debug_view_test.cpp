// The debug menu's log viewer and its draggable button, on a development build.
#include "services/m_debug_view.h"

#include <gtest/gtest.h>

#include "app/input_script.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "services/m_debug.h"
#include "services/m_sdk_behaviour.h"
#include "services/reporter.h"
#include "services_fixture.h"

namespace Zelk {
namespace {

class Host : public MSDKBehaviour {
 public:
  // Starts with no builder, so the services come up with their defaults.
  void Awake() override { Init(nullptr); }
};

class DebugView : public ServicesWorld {
 protected:
  // The last setting turns on the development build. It has to be in place before StartMenu,
  // because these tests rely on the menu being created without listing the device.
  void SetUp() override {
    ServicesWorld::SetUp();
    std::string error;
    ASSERT_TRUE(platform::DeviceInfo::Configure({data.Path(), "", true}, error)) << error;
  }
  // Attaches the host and runs one frame before asking for the view. The result can be null, so
  // callers assert on it.
  MDebugView* StartMenu() {
    engine::GameObject::Create("SDK")->AddComponent<Host>();
    Frames(1);
    return MDebug::View();
  }
};

TEST_F(DebugView, TheLogViewerShowsRecentLinesWithErrorsMarkedAndScrolls) {
  MDebugView* view = StartMenu();
  ASSERT_TRUE(view);
  for (int i = 0; i < 40; ++i) engine::Log::Info("line " + std::to_string(i));
  engine::Log::Error("the newest line");
  view->OpenLogViewer();
  Reporter* reporter = view->reporter.get();
  ASSERT_TRUE(reporter && reporter->IsShown());
  EXPECT_TRUE(view->_Mask.get()->activeSelf());
  EXPECT_EQ(reporter->gameObject()->parent()->name, MDebugView::kReporterHolder);

  auto row = [&](int i) {
    return reporter->gameObject()
        ->FindDeep("Line" + std::to_string(i))
        ->GetComponent<engine::Text>();
  };
  // The bottom row holds the viewer's own "Reporter shown" line, the newest of all.
  const int last = Reporter::kRows - 1;
  EXPECT_NE(row(last)->text.find("Reporter shown"), std::string::npos) << row(last)->text;
  EXPECT_NE(row(last - 1)->text.find("the newest line"), std::string::npos) << row(last - 1)->text;
  EXPECT_GT(row(last - 1)->color.r, row(last - 1)->color.g) << "errors are red";
  // Equal red and green mean that an ordinary line isn't tinted as an error.
  EXPECT_EQ(row(last)->color.r, row(last)->color.g);
  reporter->Scroll(3);
  EXPECT_NE(row(last)->text.find("line 38"), std::string::npos) << row(last)->text;
  reporter->Scroll(100000);  // not past the oldest line
  EXPECT_FALSE(row(0)->text.empty());
  // Scrolling far the other way stops at offset 0, the newest line, and doesn't go negative.
  reporter->Scroll(-100000);
  EXPECT_EQ(reporter->scrollOffset(), 0);

  // Closing must hide the mask as well as the viewer.
  reporter->gameObject()->FindDeep("Btn_Close")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(reporter->IsShown());
  EXPECT_FALSE(view->_Mask.get()->activeSelf());
}

TEST_F(DebugView, AKeptReporterObjectIsAdoptedAsTheViewer) {
  // The object must exist before the menu starts, because it is at start-up that the view looks
  // for one to take over. The identity check below shows that no second viewer was made in its
  // place.
  engine::GameObject* kept = engine::Instantiate(Reporter::kResource);
  ASSERT_TRUE(kept);
  engine::GameObject::DontDestroyOnLoad(kept);
  MDebugView* view = StartMenu();
  ASSERT_TRUE(view && view->reporter.get());
  EXPECT_EQ(view->reporter.get()->gameObject(), kept);
  EXPECT_FALSE(kept->activeSelf()) << "the viewer starts hidden";
}

TEST_F(DebugView, TheDebugButtonFollowsADragAndADragIsNoClick) {
  MDebugView* view = StartMenu();
  ASSERT_TRUE(view);
  engine::GameObject* button = view->_BtnDebug.get()->gameObject();
  const engine::Vector2 before = button->rect.anchoredPosition;
  // The press starts at the button's own centre, so the drag is sure to begin on it.
  auto centre = dispeller::FindClickTarget("BtnDebug");
  ASSERT_TRUE(centre);
  using engine::PointerAction;
  engine::Input::PushPointer({PointerAction::Down, 0, *centre});
  Frames(1);
  // Ten steps of 30 right and 40 down, one per frame, end 300 and 400 away from the start. The
  // pointer is then released at that same place, so the release adds no movement.
  for (int step = 1; step <= 10; ++step) {
    engine::Input::PushPointer(
        {PointerAction::Move, 0, {centre->x + 30.0f * step, centre->y - 40.0f * step}});
    Frames(1);
  }
  engine::Input::PushPointer({PointerAction::Up, 0, {centre->x + 300, centre->y - 400}});
  Frames(1);
  const engine::Vector2 after = button->rect.anchoredPosition;
  EXPECT_NEAR(after.x - before.x, 300, 1);
  EXPECT_NEAR(after.y - before.y, -400, 1);
  // The press and release both happened on the button as it moved along, yet the menu must stay
  // closed.
  EXPECT_FALSE(view->_Content.get()->activeSelf());
}

}  // namespace
}  // namespace Zelk
