/*
 * Turns pointer, touch and scroll input into taps, drags, two-finger squeezes and a scroll-stopped
 * event. Each drag is tracked twice: at once, and delayed until the pointer has moved far enough.
 * Update watches the number of touches; a second finger starts a squeeze and ends the drag in
 * progress, and drag input is ignored until the squeeze is over. Scrolling is followed separately,
 * by a coroutine that a value change of the list starts and that ends when the list is slow or
 * still.
 */
#include "ui/custom_gesture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/world.h"
#include "ui/scroll_list.h"

namespace dispeller {
namespace {

// Scroll speeds below this (pixels per second, on both axes) count as stopped.
constexpr float kScrollStopSpeed = 150;

// Pointer events while several fingers are down belong to a squeeze, not to a drag. Right mouse
// presses never reach the pointer handlers (the backends deliver the left button only).
bool SeveralTouches() { return engine::Input::touchCount() >= 2; }

// A listener that fails is logged; the gesture's own state must still advance.
template <class Slot, class... Args>
void Notify(const Slot& slot, const char* name, Args... args) {
  if (!slot) return;
  try {
    slot(args...);
  } catch (...) {
    EasyLogger::LogErrorWithException(std::string("手势监听执行出错：") + name);
  }
}

bool IsDragging(const std::string& state) {
  return state == CustomGesture::kBegin || state == CustomGesture::kDraging;
}

}  // namespace

void CustomGesture::SetCamera(engine::Camera* cam) {
  _cam = cam ? cam->RefAs<engine::Camera>() : engine::Ref<engine::Camera>();
}

void CustomGesture::OnPointerDown(engine::PointerEventData& e) {
  if (SeveralTouches()) return;
  SetCamera(e.pressEventCamera);
  _startPointPos = e.position;
  tapPending_ = true;
  Notify(PointDownEvent, "PointDownEvent", camera(), e.position.x, e.position.y);
}

void CustomGesture::OnPointerUp(engine::PointerEventData& e) {
  // Sent on each release, also after a drag; the check below picks out the real taps.
  Notify(ClickEvent, "ClickEvent", camera(), e.position.x, e.position.y);
  // The drag callbacks move `_startPointPos` along, so the position alone would also take a
  // drag that came back to rest for a tap.
  if (!_squeezing && tapPending_ && e.position == _startPointPos)
    Notify(ClickDelayEvent, "ClickDelayEvent", camera(), e.position.x, e.position.y);
  _startPointPos = kNoPoint;
  tapPending_ = false;
}

void CustomGesture::OnBeginDrag(engine::PointerEventData& e) {
  // Recorded even when the event is otherwise ignored, because Update uses it as the end position
  // when a squeeze cuts the drag off.
  drag_position = e.position;
  // Cleared before the early return, so a drag ignored during a squeeze cannot end as a tap.
  tapPending_ = false;
  if (SeveralTouches() || _squeezing) return;
  SetCamera(e.pressEventCamera);
  _startPointPos = e.position;
  dragState = kBegin;
  Notify(BeginDragEvent, "BeginDragEvent", camera(), e.position.x, e.position.y);
  dragStartPos = e.position;
  // The delayed drag is only armed here; OnDrag starts it once the distance is reached.
  delayDragState = kPreBegin;
}

void CustomGesture::OnDrag(engine::PointerEventData& e) {
  drag_position = e.position;
  if (SeveralTouches() || _squeezing) return;
  SetCamera(e.pressEventCamera);
  _startPointPos = e.position;
  if (IsDragging(dragState)) {
    dragState = kDraging;
    Notify(DragEvent, "DragEvent", camera(), e.position.x, e.position.y);
  }
  // The distance must exceed the product: at 10, a move of exactly 10 does nothing yet and 10.5
  // starts the drag. The begin event reports where the drag started, and the block below sends the
  // first drag event with the current position in the same call.
  if (delayDragState == kPreBegin &&
      engine::Vector2::Distance(e.position, dragStartPos) > moveScale * moveMin) {
    delayDragState = kBegin;
    Notify(BeginDragDelayEvent, "BeginDragDelayEvent", camera(), dragStartPos.x, dragStartPos.y);
  }
  if (IsDragging(delayDragState)) {
    Notify(DragDelayEvent, "DragDelayEvent", camera(), e.position.x, e.position.y);
    delayDragState = kDraging;
  }
}

void CustomGesture::OnEndDrag(engine::PointerEventData& e) {
  drag_position = e.position;
  HandleEndDrag(e.position, e.pressEventCamera);
}

void CustomGesture::HandleEndDrag(engine::Vector2 position, engine::Camera* eventCamera) {
  // Two fingers normally suppress the end of a drag; `force_end_drag` lets Update end it when a
  // squeeze takes over.
  if ((SeveralTouches() || _squeezing) && !force_end_drag) return;
  SetCamera(eventCamera);
  _startPointPos = position;
  // An end is sent only for a drag that began, so a short move ends the immediate drag but not the
  // delayed one. With both states at kEnd afterwards, a finger that stays down after a squeeze
  // causes no more drag or end events until a new drag begins.
  if (IsDragging(dragState)) Notify(EndDragEvent, "EndDragEvent", camera(), position.x, position.y);
  if (IsDragging(delayDragState))
    Notify(EndDragDelayEvent, "EndDragDelayEvent", camera(), position.x, position.y);
  dragState = kEnd;
  delayDragState = kEnd;
}

void CustomGesture::Update() {
  const int touches = engine::Input::touchCount();
  // Exactly two touches make a squeeze: lifting one finger or adding a third ends it, and
  // returning to two starts a new one from fresh positions.
  if (touches == 2 && !_squeezing) {
    const auto& list = engine::Input::touches();
    _touch1StartPos = list[0].position;
    _touch2StartPos = list[1].position;
    StartSqueez();
    // `_squeezing` is already set and two fingers are down, so without the flag HandleEndDrag
    // would return and the drag would stay open.
    force_end_drag = true;
    HandleEndDrag(drag_position, camera());
    force_end_drag = false;
  } else if (touches != 2 && _squeezing) {
    StopSqueez();
  }
}

float CustomGesture::SqueezRate(engine::Vector2 a, engine::Vector2 b) const {
  // Two fingers on the very same pixel would divide by zero; a pixel is the finest step.
  const float start = std::max(engine::Vector2::Distance(_touch1StartPos, _touch2StartPos), 1.0f);
  // Relative to the start: fingers first 100 pixels apart and now 150 give 1.5, at 50 they give
  // 0.5.
  return engine::Vector2::Distance(a, b) / start;
}

void CustomGesture::StartSqueez() {
  _squeezing = true;
  // The end rate is measured on the "now" positions, which must not be left over from an earlier
  // squeeze when the fingers never move.
  _touch1NowPos = _touch1StartPos;
  _touch2NowPos = _touch2StartPos;
  const engine::Vector2 centre = (_touch1StartPos + _touch2StartPos) * 0.5f;
  // A squeeze can start before any press has supplied a camera; the object "UICamera" then stands
  // in.
  if (!_cam)
    if (engine::GameObject* uiCamera = engine::World::Get().Find("UICamera"))
      SetCamera(uiCamera->GetComponent<engine::Camera>());
  Notify(SqueezBeginEvent, "SqueezBeginEvent", 1.0f, camera(), centre.x, centre.y);
  beginSqueez = true;
  StopCoroutine(squeezRoutine_);
  squeezRoutine_ = StartCoroutine(SqueezRoutine());
}

engine::Routine CustomGesture::SqueezRoutine() {
  while (true) {
    co_await engine::NextFrame();
    // Checked again after the wait, because this may resume before Update has noticed a lifted
    // finger; reading two entries would then go past the end of the list.
    if (!_squeezing || engine::Input::touchCount() != 2) co_return;
    const auto& list = engine::Input::touches();
    // Fingers at rest send no event.
    if (list[0].position == _touch1NowPos && list[1].position == _touch2NowPos) continue;
    _touch1NowPos = list[0].position;
    _touch2NowPos = list[1].position;
    Notify(OnSqueezEvent, "OnSqueezEvent", SqueezRate(_touch1NowPos, _touch2NowPos));
  }
}

void CustomGesture::StopSqueez() {
  _squeezing = false;
  StopCoroutine(squeezRoutine_);
  squeezRoutine_ = {};
  if (beginSqueez) {
    beginSqueez = false;
    // Uses the last positions seen with two fingers down, since the touches themselves may already
    // be gone.
    Notify(SqueezEndEvent, "SqueezEndEvent", SqueezRate(_touch1NowPos, _touch2NowPos));
  }
}

ScrollList* CustomGesture::scrollList() const { return dynamic_cast<ScrollList*>(_scroll.get()); }

// Replaces the previous listener and ends a running check without notifying it. The listener is
// stored even when no list is found on the object.
void CustomGesture::AddScrollStopEvent(ScrollListener listener) {
  StopCheck();
  _scrollEndEvent = std::move(listener);
  ScrollList* list = nullptr;
  for (const auto& component : gameObject()->components()) {
    if (component->IsDestroyed()) continue;
    if ((list = dynamic_cast<ScrollList*>(component.get()))) {
      _scroll = component->RefAs<engine::Component>();
      break;
    }
  }
  if (!list) {
    EasyLogger::LogError("滚动手势没有滚动列表：" + gameObject()->PathName());
    return;
  }
  // The list keeps its listener, so adding another for the same list would report each change
  // twice.
  if (listening_ == list) return;
  listening_ = list;
  list->AddValueChangedListener([self = RefAs<CustomGesture>()](engine::Vector2) {
    if (CustomGesture* gesture = self.get()) gesture->OnScrollChanged();
  });
}

void CustomGesture::StopCheck() {
  StopCoroutine(scrollRoutine_);
  scrollRoutine_ = {};
  _scrolling = false;
}

void CustomGesture::OnScrollChanged() {
  // Set even while a check is running: ScrollCheck reads it as the sign that the list moved since
  // its last look.
  _changing = true;
  if (_scrolling || !isActiveAndEnabled()) return;
  StopCoroutine(scrollRoutine_);
  scrollRoutine_ = StartCoroutine(ScrollCheck());
  // Safe after the start, because ScrollCheck waits a frame before it can clear the flag.
  _scrolling = true;
  if (ScrollList* list = scrollList()) {
    const engine::Vector2 p = list->normalizedPosition();
    Notify(_scrollBeginEvent, "_scrollBeginEvent", p.x, p.y);
  }
}

engine::Routine CustomGesture::ScrollCheck() {
  co_await engine::NextFrame();
  while (true) {
    ScrollList* list = scrollList();
    if (!list) {
      _scrolling = false;
      co_return;
    }
    const engine::Vector2 v = list->velocity();
    // Ends when no change came since the last look, or when both axes are slow: (0, 149) stops,
    // while (0, 150) and (200, 10) go on.
    if (!_changing || (std::fabs(v.x) < kScrollStopSpeed && std::fabs(v.y) < kScrollStopSpeed)) {
      list->StopMovement();
      // Cleared after StopMovement, so a change reported by the stop itself is not taken for a new
      // scroll, and before the listener runs, so a scroll it causes is.
      _scrolling = false;
      const engine::Vector2 p = list->normalizedPosition();
      Notify(_scrollEndEvent, "_scrollEndEvent", p.x, p.y);
      co_return;
    }
    // Must be set again by a value change before the next frame's look, or the list counts as
    // still.
    _changing = false;
    co_await engine::NextFrame();
  }
}

}  // namespace dispeller
