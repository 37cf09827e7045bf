#pragma once

namespace dispeller {

/// Turns the window's focus and minimise state into application pause notifications: the
/// application counts as paused while its window has no focus or is minimised, and every change
/// is told once to every component (engine::Component::OnApplicationPause).
class ApplicationPauseWatch {
 public:
  /// Called once per frame with the backend's state.
  void Update(bool hasFocus, bool minimized);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
};

}  // namespace dispeller
