/*
 * Moves a visible focus frame through the buttons of the topmost menu and turns keys and stick
 * into steps, clicks and back. Each update finds that menu, reads the input, acts on one thing
 * (back, first focus, step or click) and then redraws the frame. The focused button is kept as a
 * reference and checked against the menu's usable buttons whenever it is asked for, so closing a
 * view or disabling a button drops the focus without a notification.
 */
#include "ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/sdk/test_advert_view.h"
#include "view/base_view.h"
#include "view/ui_manager.h"

namespace dispeller {
namespace {

FocusNavigator* current = nullptr;

// Extra room around the focused button, screen pixels.
constexpr float kFramePadding = 14;

bool AnyTaken(std::initializer_list<const char*> keys) {
  bool any = false;
  // The call stands left of `||` so that it runs for every key; the other way round, keys after
  // the first hit would not be taken.
  for (const char* key : keys) any = engine::Input::TakeKeyDown(key) || any;
  return any;
}

bool AnyDown(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (engine::Input::GetKeyDown(key)) return true;
  return false;
}

void CollectButtons(engine::GameObject& object, std::vector<engine::Button*>& out) {
  // An inactive object ends the descent, which leaves out its whole subtree. A parent's button is
  // added before those of its children, and this gives the tree order.
  if (!object.activeInHierarchy()) return;
  if (auto* button = object.GetComponent<engine::Button>(); button && button->IsInteractable())
    out.push_back(button);
  for (const auto& child : object.builtChildren()) CollectButtons(*child, out);  // active ones only
}

// Screen corners of an object's rectangle: bottom left and top right.
std::pair<engine::Vector2, engine::Vector2> ScreenRect(engine::GameObject& object) {
  engine::Canvas* canvas = object.GetCanvas();
  engine::Rect r = object.rect.LocalRect(object.ParentSize());
  const engine::Affine2 toCanvas = object.LocalToCanvas();
  engine::Vector2 a = toCanvas.Apply({r.x, r.y});
  engine::Vector2 b = toCanvas.Apply({r.x + r.width, r.y + r.height});
  if (canvas) {
    a = canvas->CanvasToScreen(a);
    b = canvas->CanvasToScreen(b);
  }
  // A mirroring transform swaps the corners, so the smaller and larger coordinates are sorted out
  // again here.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

FocusNavigator* FocusNavigator::Current() { return current; }

void FocusNavigator::Awake() {
  current = this;
  // The frame lives on its own screen canvas above every view.
  engine::GameObject* holder = engine::GameObject::Create("FocusFrameCanvas");
  holder->layer = 5;
  holder->SetParent(gameObject());
  holder->rect.Stretch();
  holder->AddComponent<engine::Canvas>()->sortingOrder = kFrameOrder;
  engine::GameObject* frame = engine::GameObject::Create("FocusFrame");
  frame->layer = 5;
  frame->SetParent(holder);
  // With anchors and pivot at the bottom left, `ShowFrame` can write the low corner and the size
  // directly.
  frame->rect.anchorMin = frame->rect.anchorMax = {0, 0};
  frame->rect.pivot = {0, 0};
  auto* image = frame->AddComponent<engine::Image>();
  image->SetSprite("UI/Common/focus");
  image->SetType(engine::ImageType::Sliced);
  // The frame is drawn above the buttons and would otherwise catch the pointer events meant for
  // them.
  image->SetRaycastTarget(false);
  frame->SetActive(false);
  frame_ = frame->ref();
}

void FocusNavigator::OnDestroy() {
  // A newer navigator may have replaced this one in `current`; its entry must stay.
  if (current == this) current = nullptr;
}

engine::Button* FocusNavigator::Focused() const {
  engine::Button* button = focused_.get();
  BaseView* menu = button ? TopMenu() : nullptr;
  if (!menu) return nullptr;
  const std::vector<engine::Button*> usable = Buttons(*menu);
  return std::find(usable.begin(), usable.end(), button) != usable.end() ? button : nullptr;
}

BaseView* FocusNavigator::TopMenu() {
  BaseView* top = nullptr;
  int topOrder = 0;
  for (const auto& [name, ref] : UIManager::Instance().views) {
    BaseView* view = ref.get();
    if (!view || !view->gameObject()->activeInHierarchy() || !view->TakesMenuFocus() ||
        view->viewAniState == ViewAniState::closing)
      continue;
    const int order = view->canvas.get() ? view->canvas->sortingOrder : 0;
    // A lower view is dropped before its buttons are gathered. On equal orders the later one in
    // the iteration replaces the earlier.
    if (top && order < topOrder) continue;
    if (Buttons(*view).empty()) continue;
    top = view;
    topOrder = order;
  }
  return top;
}

std::vector<engine::Button*> FocusNavigator::Buttons(BaseView& view) {
  std::vector<engine::Button*> buttons;
  CollectButtons(*view.gameObject(), buttons);
  return buttons;
}

engine::Vector2 FocusNavigator::ScreenCentre(engine::Button& button) {
  auto [low, high] = ScreenRect(*button.gameObject());
  return {(low.x + high.x) / 2, (low.y + high.y) / 2};
}

engine::Button* FocusNavigator::Nearest(engine::Button& from, engine::Vector2 direction,
                                        const std::vector<engine::Button*>& candidates) {
  const engine::Vector2 origin = ScreenCentre(from);
  // The unit length makes `along` and `across` below plain pixel distances.
  const engine::Vector2 dir = direction.normalized();
  engine::Button* best = nullptr;
  float bestScore = 0;
  for (engine::Button* candidate : candidates) {
    if (candidate == &from) continue;
    const engine::Vector2 d = ScreenCentre(*candidate) - origin;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;  // not that way
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over a nearer button far off to the side.
    const float score = along + 2.5f * across;
    // The lowest score wins. Going right, a level button 200 px ahead scores 200, while one 100 px
    // ahead and 60 px to the side scores 100 + 2.5 × 60 = 250 and loses. On a tie the earlier
    // candidate stays.
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

std::optional<engine::Vector2> FocusNavigator::StepThisFrame() {
  using engine::Input;
  if (AnyDown({"Up", "Pad DPadUp"})) return engine::Vector2{0, 1};
  if (AnyDown({"Down", "Pad DPadDown"})) return engine::Vector2{0, -1};
  if (AnyDown({"Left", "Pad DPadLeft"})) return engine::Vector2{-1, 0};
  if (AnyDown({"Right", "Pad DPadRight"})) return engine::Vector2{1, 0};
  const engine::Vector2 stick{Input::GetAxis("LeftX"), Input::GetAxis("LeftY")};
  // The stick is ready again only below 0.3, half the step threshold, so one that trembles around
  // 0.6 makes a single step and not a series.
  if (stick.magnitude() < kStickStep * 0.5f) {
    stickCentred_ = true;
  } else if (stickCentred_ && stick.magnitude() >= kStickStep) {
    stickCentred_ = false;
    // The larger axis decides; on an exact diagonal the step is vertical.
    if (std::fabs(stick.x) > std::fabs(stick.y))
      return engine::Vector2{stick.x > 0 ? 1.0f : -1.0f, 0};
    return engine::Vector2{0, stick.y > 0 ? 1.0f : -1.0f};
  }
  return std::nullopt;
}

void FocusNavigator::Update() {
  // An advert covers the menus and takes the keys itself.
  BaseView* menu = platform::TestAdvertView::IsShowing() ? nullptr : TopMenu();
  // Read before the menu check so that the stick's state is kept up without a menu: a stick
  // already held over when a menu opens has spent its step and must come back first.
  const std::optional<engine::Vector2> step = StepThisFrame();
  const bool press = AnyDown({"Return", "Keypad Enter", "Pad A"});
  if (!menu) {
    ShowFrame(nullptr);
    return;
  }
  // Back wins over a step or press in the same frame. The next update then looks up the top menu
  // afresh, since `OnBack` may have changed it.
  if (AnyTaken({"Escape", "Pad B", "Pad Start"})) {
    menu->OnBack();
    return;
  }
  std::vector<engine::Button*> buttons = Buttons(*menu);
  engine::Button* focused = Focused();
  if (!focused && (step || press)) {
    // The first press only shows where the focus is: the button nearest the screen's centre.
    const engine::Vector2 centre{540, 960};
    // `buttons` cannot be empty here, because `TopMenu` passes over views without a usable button;
    // the result can be dereferenced.
    focused = *std::min_element(buttons.begin(), buttons.end(), [&](auto* a, auto* b) {
      return (ScreenCentre(*a) - centre).magnitude() < (ScreenCentre(*b) - centre).magnitude();
    });
    focused_ = focused->RefAs<engine::Button>();
  } else if (focused && step) {
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (engine::Button* next = Nearest(*focused, *step, buttons)) {
      focused = next;
      focused_ = next->RefAs<engine::Button>();
    }
  } else if (focused && press) {
    focused->Click();
  }
  // Asked again and not taken from `focused`, because the click may have closed the view or
  // disabled the button; the frame is then hidden.
  ShowFrame(Focused());
}

void FocusNavigator::ShowFrame(engine::Button* button) {
  engine::GameObject* frame = frame_.get();
  if (!frame) return;
  if (!button) {
    frame->SetActive(false);
    return;
  }
  auto [low, high] = ScreenRect(*button->gameObject());
  // The padding goes on both sides: a button from x = 100 to 300 gets a frame that starts at 86
  // and is 228 wide.
  frame->rect.anchoredPosition = {low.x - kFramePadding, low.y - kFramePadding};
  frame->rect.sizeDelta = {high.x - low.x + 2 * kFramePadding, high.y - low.y + 2 * kFramePadding};
  frame->SetActive(true);
}

}  // namespace dispeller
