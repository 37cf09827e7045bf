#pragma once
#include <map>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class Camera;
class GameObject;
class Graphic;

/// What a pointer handler receives: where the pointer is, where it was pressed, and which
/// objects took the press and the drag.
struct PointerEventData {
  int pointerId = 0;
  /// Logical screen pixels, origin bottom left.
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  /// The camera of the canvas the press hit (null for a screen canvas without one).
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  Ref<GameObject> pointerCurrentRaycast;
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

/// The result of casting a screen point into the UI.
struct RaycastHit {
  Graphic* graphic = nullptr;
  Camera* camera = nullptr;
};

/// Delivers pointer input to the topmost raycast target under the pointer: later canvases (by
/// sorting order) beat earlier ones, later siblings beat earlier ones. Each event goes to the
/// nearest object, from the hit upwards, that handles it.
class EventSystem {
 public:
  /// Movement in logical pixels before a press turns into a drag.
  static inline float dragThreshold = 10.0f;

  static void Dispatch(const PointerInput& input);
  static RaycastHit Raycast(Vector2 screenPoint);
  /// Forgets presses and drags in progress (scene change, focus loss).
  static void Reset();
  /// Whether a pointer is pressed over a UI object right now.
  static bool IsPointerDown(int pointerId);
  /// A pointer held down whose press no live, active object has (it went down on nothing, or on
  /// what has since gone) is pressed again where it is now, so that a view opened under a finger
  /// already down can take it. Returns whether an object took the new press.
  static bool PressHeldPointerAgain(int pointerId);
};

/// Converts a screen point into an object's pivot space, through its canvas (and camera).
bool ScreenPointToLocalPoint(const GameObject& object, Vector2 screenPoint, Vector2& localPoint);

}  // namespace engine
