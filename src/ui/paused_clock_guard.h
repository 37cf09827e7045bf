#pragma once

namespace dispeller {

/// Keeps a run from freezing for good. The game clock is held stopped by the views that pause
/// the battle (choice, chest, pause menu, end screen, the debug overlay's pause button); when it
/// has stood still for `kLimit` engine seconds while none of its holders is on screen, the guard
/// logs an error and runs the clock again.
class PausedClockGuard {
 public:
  /// Engine seconds a pause without a holder on screen is tolerated.
  static constexpr double kLimit = 3.0;

  /// One check at the current engine time; call once per engine frame while a run is on.
  void Check();

 private:
  /// Engine time since which the clock stands still with no holder on screen; < 0 when it does not.
  double unheldSince_ = -1;
};

}  // namespace dispeller
