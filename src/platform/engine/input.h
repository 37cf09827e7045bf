#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class Camera;
class GameObject;

/// A finger (or the mouse) touching the screen.
struct Touch {
  int fingerId = 0;
  /// Logical screen pixels, origin bottom left.
  Vector2 position;
};

enum class PointerAction { Down, Move, Up };

/// Raw pointer input as a backend or an input script delivers it.
struct PointerInput {
  PointerAction action = PointerAction::Down;
  int pointerId = 0;
  /// Logical screen pixels, origin bottom left.
  Vector2 position;
};

/// The controller buttons, by the names that follow "Pad " in their key names.
inline constexpr const char* kPadButtons[] = {
    "A",         "B",         "X",         "Y",          "Back",         "Start",
    "LeftStick", "RightStick", "LeftShoulder", "RightShoulder", "DPadUp",  "DPadDown",
    "DPadLeft",  "DPadRight"};

/// Input state of the current frame. Backends push raw events between frames; the frame loop
/// applies them at the start of the next frame and the event system dispatches the pointers.
class Input {
 public:
  static void PushPointer(PointerInput input);
  /// `key` as SDL_GetKeyName writes it ("Escape", "Keypad 4", "A").
  static void PushKey(const std::string& key, bool down);
  /// A controller's stick or trigger: "LeftX", "LeftY", "RightX", "RightY" in −1..1 (y up is
  /// positive), kept until the next value. Controller buttons arrive as keys named "Pad " + the
  /// button ("Pad A", "Pad B", "Pad Start", "Pad DPadUp", ...; see `kPadButtons`).
  static void PushAxis(const std::string& axis, float value);
  /// A controller was connected (`true`) or removed (`false`).
  static void PushControllerEvent(bool connected);
  /// Forgets held keys, axes and touches (focus loss, tests).
  static void Reset();
  /// Forgets everything, queued pointer and controller events and the controller count included
  /// (the process-wide reset).
  static void Clear();

  /// Pressed during this frame.
  static bool GetKeyDown(const std::string& key);
  /// Pressed during this frame and not yet taken by another handler this frame: the first caller
  /// takes the press, so two handlers never both act on one press of a key.
  static bool TakeKeyDown(const std::string& key);
  /// Held now.
  static bool GetKey(const std::string& key);
  /// The last value of a controller axis; 0 when none came.
  static float GetAxis(const std::string& axis);
  /// Controllers connected now.
  static int controllerCount();
  /// A controller was removed during this frame.
  static bool ControllerRemovedThisFrame();
  static int touchCount();
  static const std::vector<Touch>& touches();

  /// Frame loop: moves queued input into this frame's state; returns this frame's pointer events.
  static std::vector<PointerInput> BeginFrame();
};

}  // namespace engine
