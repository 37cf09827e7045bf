#pragma once

namespace engine {

/// What game code may ask about the running application.
struct Application {
  /// Whether the application's window has input focus. The app runner refreshes it at the start
  /// of every frame from the backend (always true headless); the game pauses itself while a run
  /// is on and it reads false.
  static inline bool isFocused = true;
};

}  // namespace engine
