/*
 * Runs one advert from opening to closing and reports its completion and its close to AdMediation.
 * Open creates the view and then fills in its data, Update counts down, and CloseAdvert is the
 * shared exit for button, keys and auto-close. The flags completed_ and closed_ let each report go
 * out once at most, while counted_ ties the view to the file-wide count behind IsShowing.
 */
#include "platform/sdk/test_advert_view.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/strings.h"
#include "platform/engine/time.h"

namespace platform {

void TestAdvertView::Register() {
  if (engine::ComponentRegistry::Find("TestAdvertView")) return;
  engine::ComponentRegistry::Register<TestAdvertView>("TestAdvertView")
      .Field("Txt_Title", &TestAdvertView::Txt_Title)
      .Field("Txt_Countdown", &TestAdvertView::Txt_Countdown)
      .Field("Btn_Close", &TestAdvertView::Btn_Close);
}

TestAdvertView* TestAdvertView::Open(AdFormat format, const std::string& unit,
                                     const AdMediationInfo& info, float seconds, bool autoClose) {
  Register();
  TestAdvertView* view = nullptr;
  if (engine::GameObject* root = engine::Instantiate(kLayout)) {
    engine::GameObject::DontDestroyOnLoad(root);
    view = root->GetComponent<TestAdvertView>();
    if (!view) {
      engine::Log::Error(std::string("测试广告界面缺少 TestAdvertView 组件: ") + kLayout);
      engine::GameObject::Destroy(root);
    }
  }
  if (!view) {
    engine::Log::Error("测试广告界面无法加载，广告按时自动结束");
    // This object comes from no layout, so its text and button references are unset. The null
    // checks in Awake and RefreshTexts let it run the same countdown.
    engine::GameObject* root = engine::GameObject::Create("TestAdvertView");
    engine::GameObject::DontDestroyOnLoad(root);
    view = root->AddComponent<TestAdvertView>();
    autoClose = true;  // nothing on screen to close it with
  }
  view->format_ = format;
  view->unit_ = unit;
  view->info_ = info;
  view->remaining_ = seconds;
  view->autoClose_ = autoClose;
  view->RefreshTexts();
  return view;
}

namespace {
// Adverts on screen: counted from their creation to their closing or destruction.
int showing = 0;
}  // namespace

bool TestAdvertView::IsShowing() { return showing > 0; }

void TestAdvertView::StopCounting() {
  // Closing and the later OnDestroy both come here; counted_ lets only the first lower the count.
  // A view destroyed without being closed is still taken off.
  if (counted_) --showing;
  counted_ = false;
}

void TestAdvertView::OnDestroy() { StopCounting(); }

void TestAdvertView::Awake() {
  ++showing;
  counted_ = true;
  // The listener holds a Ref instead of this, so a press that arrives after the view is gone finds
  // null and does nothing.
  if (engine::Button* close = Btn_Close.get())
    close->AddListener([self = RefAs<TestAdvertView>()] {
      if (TestAdvertView* view = self.get()) view->CloseAdvert();
    });
}

void TestAdvertView::Update() {
  if (closed_) return;
  // Keys are read before the completed_ check, so a finished advert that waits for the player can
  // still be closed with them.
  for (const char* key : {"Return", "Escape", "Pad A", "Pad B"})
    if (engine::Input::TakeKeyDown(key)) {
      CloseAdvert();
      return;
    }
  if (completed_) return;
  remaining_ -= engine::Time::deltaTime;
  if (remaining_ > 0) {
    RefreshTexts();
    return;
  }
  remaining_ = 0;
  completed_ = true;
  RefreshTexts();
  // Completion is reported before any auto-close, so AdMediation hears of the finished advert
  // before its close.
  AdMediation::Instance().OnAdvertCompleted(format_, unit_, info_);
  if (autoClose_) CloseAdvert();
}

void TestAdvertView::CloseAdvert() {
  if (closed_) return;
  // Set before the calls below, so a nested CloseAdvert returns at once and the close is not
  // reported twice.
  closed_ = true;
  StopCounting();
  if (!completed_ && format_ == AdFormat::Rewarded)
    engine::Log::Info("测试广告提前关闭，不发放奖励");
  AdMediation::Instance().OnAdvertClosed(format_, unit_, info_);
  // This may be running inside the view's own Update or its button's listener, so the object has
  // to outlive the call.
  engine::GameObject::DestroyAtEndOfFrame(gameObject());
}

void TestAdvertView::RefreshTexts() {
  const bool rewarded = format_ == AdFormat::Rewarded;
  if (engine::Text* title = Txt_Title.get())
    title->text = engine::Strings::Get(rewarded ? "advert.rewarded" : "advert.interstitial");
  engine::Text* countdown = Txt_Countdown.get();
  if (!countdown) return;
  if (completed_) {
    countdown->text = engine::Strings::Get(rewarded ? "advert.rewardGranted" : "advert.finished");
  } else {
    // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; 0 is not shown while time remains.
    countdown->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
  }
}

}  // namespace platform
