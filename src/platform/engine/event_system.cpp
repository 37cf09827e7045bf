/*
 * Turns pointer input into press, drag and click calls on scene objects. Dispatch updates the
 * record kept for the pointer's id, raycasts on a press or release, and passes the record to
 * OnDown, OnMove or OnUp. A press fixes which objects take the press and the drag; later moves and
 * the release go to those, wherever the pointer is by then. Handlers are looked for from the hit
 * object upwards through its parents.
 */
#include "platform/engine/event_system.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/ui_renderer.h"

namespace engine {

void UpdateTouches(const PointerInput& p);  // input.cpp

namespace {

// Records outlive the release, because OnDown needs the time of the last press to count repeated
// clicks.
std::map<int, PointerEventData>& Pointers() {
  static std::map<int, PointerEventData> pointers;
  return pointers;
}

// Nearest object from `object` upwards with a component implementing Handler.
template <class Handler>
GameObject* HandlerOf(GameObject* object, Handler** handler = nullptr) {
  for (GameObject* o = object; o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<Handler*>(c.get())) {
        if (handler) *handler = h;
        return o;
      }
    }
  }
  return nullptr;
}

// Calls the handler on every enabled component of `object` that implements it.
template <class Handler, class Call>
bool Execute(GameObject* object, PointerEventData& data, Call call) {
  if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
  bool handled = false;
  // Loops over a local list, as a handler may add or remove components while it runs; each is
  // tested for destruction just before its turn for the same reason.
  auto components = object->components();
  for (auto& c : components) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) {
      // Set before the call, so a handler that throws still counts as having handled the event.
      handled = true;
      try {
        call(*h, data);
      } catch (const std::exception& e) {
        Log::Error("Pointer handler failed on \"" + object->PathName() + "\": " + e.what());
      }
    }
  }
  return handled;
}

template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Call call) {
  GameObject* target = HandlerOf<Handler>(start);
  if (target) Execute<Handler>(target, data, call);
  return target;
}

void OnDown(PointerEventData& data, const RaycastHit& hit) {
  data.pressPosition = data.position;
  data.delta = {};
  data.dragging = false;
  data.eligibleForClick = true;
  data.pressEventCamera = hit.camera;
  GameObject* over = hit.graphic ? hit.graphic->gameObject() : nullptr;
  data.rawPointerPress = over ? over->ref() : Ref<GameObject>();
  data.pointerCurrentRaycast = data.rawPointerPress;
  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
      over, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
  // An object with only a click handler still becomes the pressed object, which OnUp needs to
  // recognise the click.
  if (!pressed) pressed = HandlerOf<IPointerClickHandler>(over);
  data.pointerPress = pressed ? pressed->ref() : Ref<GameObject>();
  // Looked up apart from the press, so a button can take the press while a scrolling parent takes
  // the drag.
  GameObject* drag = HandlerOf<IDragHandler>(over);
  data.pointerDrag = drag ? drag->ref() : Ref<GameObject>();
  double now = Time::time;
  // Measured from press to press: after a pause, presses at 1.0, 1.2 and 1.6 s count 1, 2, 1, as
  // the last gap is 0.4 s.
  data.clickCount = (now - data.clickTime < 0.3) ? data.clickCount + 1 : 1;
  data.clickTime = now;
}

void OnMove(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  // The distance is taken from the press position, not from the last move, so slow motion adds up
  // to a drag too. The move that crosses the threshold sends both OnBeginDrag and the first
  // OnDrag.
  if (!data.dragging &&
      (data.position - data.pressPosition).magnitude() >= EventSystem::dragThreshold) {
    Execute<IBeginDragHandler>(drag, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
    data.dragging = true;
    // A drag taken by another object cancels the press.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
      // Sent here because clearing pointerPress below keeps OnUp from reaching this object.
      Execute<IPointerUpHandler>(press, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
  }
  if (data.dragging)
    Execute<IDragHandler>(drag, data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void OnUp(PointerEventData& data, const RaycastHit& hit) {
  GameObject* over = hit.graphic ? hit.graphic->gameObject() : nullptr;
  data.pointerCurrentRaycast = over ? over->ref() : Ref<GameObject>();
  data.enterEventCamera = hit.camera;
  GameObject* press = data.pointerPress.get();
  Execute<IPointerUpHandler>(press, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
  GameObject* clickTarget = HandlerOf<IPointerClickHandler>(over);
  // The release must resolve to the pressed object: pressing a button's icon and releasing on its
  // label clicks, as both lead up to the button. An object that takes both press and drag stays
  // eligible, so a drag can end in a click.
  if (press && press == clickTarget && data.eligibleForClick)
    Execute<IPointerClickHandler>(press, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
  if (data.dragging)
    Execute<IEndDragHandler>(data.pointerDrag.get(), data,
                             [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
}

}  // namespace

RaycastHit EventSystem::Raycast(Vector2 screenPoint) {
  auto canvases = CanvasesInDrawOrder();
  // Goes from the last canvas drawn to the first, so a hit in front hides the canvases behind.
  // Within a canvas the last graphic hit in visiting order wins.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Vector2 p = canvas->ScreenToCanvas(screenPoint);
    Graphic* top = nullptr;
    VisitGraphics(*canvas, [&](const GraphicVisit& v) {
      if (!v.visible || !v.blocksRaycasts || !v.graphic->raycastTarget()) return;
      if (v.clipped && !v.clip.Contains(p)) return;  // scrolled out of its viewport
      Vector2 local = v.toCanvas.Inverse().Apply(p);
      if (v.localRect.Contains(local) && v.graphic->Raycast(local)) top = v.graphic;
    });
    if (top) {
      Camera* camera = canvas->worldCamera.get();
      if (!camera && canvas->renderMode == RenderMode::WorldSpace) camera = canvas->GetCamera();
      return {top, camera};
    }
  }
  return {};
}

void EventSystem::Dispatch(const PointerInput& input) {
  UpdateTouches(input);
  PointerEventData& data = Pointers()[input.pointerId];
  data.pointerId = input.pointerId;
  // Must come before the position is overwritten: moving from (100, 50) to (104, 50) gives (4, 0).
  data.delta = input.position - data.position;
  data.position = input.position;
  switch (input.action) {
    case PointerAction::Down: {
      RaycastHit hit = Raycast(input.position);
      data.enterEventCamera = hit.camera;
      OnDown(data, hit);
      break;
    }
    case PointerAction::Move:
      OnMove(data);
      break;
    case PointerAction::Up:
      OnUp(data, Raycast(input.position));
      break;
  }
}

void EventSystem::Reset() { Pointers().clear(); }

// Reports whether the press can still become a click, so it turns false when another object takes
// over the drag, even with the finger still down.
bool EventSystem::IsPointerDown(int pointerId) {
  auto it = Pointers().find(pointerId);
  return it != Pointers().end() && it->second.eligibleForClick;
}

// Gives a held pointer a new press at its last position once the objects it had for press and drag
// are gone or inactive. It does nothing if the pointer is unknown, no longer among the touches, or
// still has an active target.
bool EventSystem::PressHeldPointerAgain(int pointerId) {
  auto it = Pointers().find(pointerId);
  if (it == Pointers().end()) return false;
  const auto& touches = Input::touches();
  const bool held = std::any_of(touches.begin(), touches.end(),
                                [pointerId](const Touch& t) { return t.fingerId == pointerId; });
  if (!held) return false;
  PointerEventData& data = it->second;
  auto taken = [](const Ref<GameObject>& r) {
    GameObject* o = r.get();
    return o && o->activeInHierarchy();
  };
  if (taken(data.pointerPress) || taken(data.pointerDrag)) return false;
  RaycastHit hit = Raycast(data.position);
  data.enterEventCamera = hit.camera;
  OnDown(data, hit);
  return data.pointerPress.IsValid() || data.pointerDrag.IsValid();
}

bool ScreenPointToLocalPoint(const GameObject& object, Vector2 screenPoint, Vector2& localPoint) {
  Canvas* canvas = object.GetCanvas();
  if (!canvas) return false;
  // The right-hand factor applies first: object to canvas, then canvas to screen. An object scaled
  // to 0 on one axis has no inverse, so the function then returns false and leaves localPoint
  // alone.
  Affine2 toScreen = canvas->CanvasToScreenTransform() * object.LocalToCanvas();
  if (std::fabs(toScreen.Determinant()) < 1e-12f) return false;
  localPoint = toScreen.Inverse().Apply(screenPoint);
  return true;
}

}  // namespace engine
