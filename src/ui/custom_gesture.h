#pragma once
#include <functional>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/event_system.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace dispeller {

class ScrollList;

/// Turns the pointer callbacks of a touch area into gesture notifications: press, release
/// (click), tap (delayed click), drag, delayed drag, two-finger squeeze and, when the object also
/// carries a `ScrollList`, scroll begin and end.
///
/// Each notification slot holds at most one listener; the `Add...Event` setters replace it.
/// Positions are logical screen pixels (origin bottom left) with the camera of the canvas that
/// took the press. The camera pointer is transient: do not keep it beyond the call.
class CustomGesture : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  using PointerListener = std::function<void(engine::Camera* camera, float x, float y)>;
  using SqueezBeginListener =
      std::function<void(float rate, engine::Camera* camera, float x, float y)>;
  /// Current finger distance over the distance when the squeeze began.
  using RateListener = std::function<void(float rate)>;
  /// The scroll list's normalized position.
  using ScrollListener = std::function<void(float x, float y)>;

  /// Drag states, in order.
  static constexpr const char* kPreBegin = "pre_begin";
  static constexpr const char* kBegin = "begin";
  static constexpr const char* kDraging = "draging";
  static constexpr const char* kEnd = "end";
  /// `_startPointPos` when no finger is down.
  static constexpr engine::Vector2 kNoPoint{-9999, -9999};

  // Notification slots.
  SqueezBeginListener SqueezBeginEvent;
  RateListener OnSqueezEvent;
  RateListener SqueezEndEvent;
  /// Every release, moved or not.
  PointerListener ClickEvent;
  /// A release at the press point with no drag in between (a tap).
  PointerListener ClickDelayEvent;
  PointerListener PointDownEvent;
  PointerListener BeginDragEvent;
  /// Once the drag has gone `moveScale` × `moveMin` pixels from its start (with the defaults, at
  /// its first movement); called with the drag's start position.
  PointerListener BeginDragDelayEvent;
  PointerListener DragEvent;
  PointerListener DragDelayEvent;
  PointerListener EndDragEvent;
  PointerListener EndDragDelayEvent;
  ScrollListener _scrollBeginEvent;
  ScrollListener _scrollEndEvent;

  // State.
  bool _squeezing = false;
  /// A squeeze-begin notification went out and its end has not yet.
  bool beginSqueez = false;
  engine::Vector2 _touch1StartPos, _touch2StartPos;
  engine::Vector2 _touch1NowPos, _touch2NowPos;
  /// Where the finger went down or last dragged; `kNoPoint` after a release.
  engine::Vector2 _startPointPos = kNoPoint;
  /// Camera of the last pointer event handled.
  engine::Ref<engine::Camera> _cam;
  engine::Vector2 dragStartPos;
  /// One of the drag states above; empty before the first drag.
  std::string dragState;
  std::string delayDragState;
  float moveMin = 30;
  float moveScale = -1;
  /// Set while a drag is ended from the per-frame check, so that its end is not ignored.
  bool force_end_drag = false;
  /// Last position seen by any drag callback, ignored ones included.
  engine::Vector2 drag_position;
  /// The scroll list watched (a component of this object implementing `ScrollList`).
  engine::Ref<engine::Component> _scroll;
  bool _scrolling = false;
  /// The list moved since the last scroll check.
  bool _changing = false;

  void AddBeginSqueezEvent(SqueezBeginListener listener) { SqueezBeginEvent = std::move(listener); }
  void AddOnSqueezEvent(RateListener listener) { OnSqueezEvent = std::move(listener); }
  void AddSqueezEndEvent(RateListener listener) { SqueezEndEvent = std::move(listener); }
  void AddClickEvent(PointerListener listener) { ClickEvent = std::move(listener); }
  void AddClickDelayEvent(PointerListener listener) { ClickDelayEvent = std::move(listener); }
  void AddPointDownEvent(PointerListener listener) { PointDownEvent = std::move(listener); }
  void AddBeginDragEvent(PointerListener listener) { BeginDragEvent = std::move(listener); }
  void AddBeginDragDelayEvent(PointerListener listener) {
    BeginDragDelayEvent = std::move(listener);
  }
  void AddDragEvent(PointerListener listener) { DragEvent = std::move(listener); }
  void AddDragDelayEvent(PointerListener listener) { DragDelayEvent = std::move(listener); }
  void AddEndDragEvent(PointerListener listener) { EndDragEvent = std::move(listener); }
  void AddEndDragDelayEvent(PointerListener listener) { EndDragDelayEvent = std::move(listener); }
  void AddScrollBeginEvent(ScrollListener listener) { _scrollBeginEvent = std::move(listener); }
  /// Stores the scroll-end listener and starts watching the scroll list on this object (an error
  /// is logged when there is none).
  void AddScrollStopEvent(ScrollListener listener);
  /// Stops the scroll check; no scroll-end notification follows.
  void StopCheck();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  /// Starts a squeeze when a second finger is down (ending any drag), stops it otherwise.
  void Update() override;

 private:
  void HandleEndDrag(engine::Vector2 position, engine::Camera* camera);
  void StartSqueez();
  void StopSqueez();
  engine::Routine SqueezRoutine();
  float SqueezRate(engine::Vector2 a, engine::Vector2 b) const;
  void OnScrollChanged();
  engine::Routine ScrollCheck();
  ScrollList* scrollList() const;
  engine::Camera* camera() const { return _cam.get(); }
  void SetCamera(engine::Camera* camera);

  engine::RoutineHandle squeezRoutine_;
  engine::RoutineHandle scrollRoutine_;
  /// The list whose position changes reach `OnScrollChanged` (it is told only once).
  const ScrollList* listening_ = nullptr;
  /// A finger is down and has not dragged since it went down.
  bool tapPending_ = false;
};

}  // namespace dispeller
