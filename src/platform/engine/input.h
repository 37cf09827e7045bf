#pragma once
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

/// Input state of the current frame. Backends push raw events between frames; the frame loop
/// applies them at the start of the next frame and the event system dispatches the pointers.
class Input {
 public:
  static void PushPointer(PointerInput input);
  /// `key` as SDL_GetKeyName writes it ("Escape", "Keypad 4", "A").
  static void PushKey(const std::string& key, bool down);
  /// Forgets held keys and touches (focus loss, tests).
  static void Reset();
  /// Forgets everything, pointer events still queued included (the process-wide reset).
  static void Clear();

  /// Pressed during this frame.
  static bool GetKeyDown(const std::string& key);
  /// Held now.
  static bool GetKey(const std::string& key);
  static int touchCount();
  static const std::vector<Touch>& touches();

  /// Frame loop: moves queued input into this frame's state; returns this frame's pointer events.
  static std::vector<PointerInput> BeginFrame();
};

}  // namespace engine
