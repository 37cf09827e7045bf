#pragma once
#include <functional>

namespace engine {

/// What game code may ask about the running application.
struct Application {
  /// Whether the application's window has input focus (false also while it is minimised). The
  /// app runner refreshes it at the start of every frame from the backend (always true headless
  /// unless an input script says otherwise); the game pauses itself while a run is on and it
  /// reads false.
  static inline bool isFocused = true;

  /// Called with the new state each time the focus is lost (false) or regained (true): the
  /// moment to put what must survive a kill on disk. Returns a key for `RemoveFocusListener`.
  static int AddFocusListener(std::function<void(bool focused)> listener);
  static void RemoveFocusListener(int key);
  /// Sets `isFocused`; a change is told to every listener, in the order they were added.
  static void SetFocused(bool focused);
};

}  // namespace engine
