#pragma once
#include <functional>

namespace dispeller {

/// The calls of the battlefield, the weapons and the bonus items on the in-game screen
/// ("GamingView"), which sits above them. Installed once at boot; each does nothing while the
/// screen is not open or the hook is empty.
struct HudHooks {
  /// The chapter's progress bar, at `progress` in [0, 1].
  static std::function<void(float progress)> SetProgressBar;
  /// A boss's mark on the progress bar at `progress`.
  static std::function<void(float progress)> CreateBossIcon;
  /// The "boss incoming" banner.
  static std::function<void()> ShowBossIncoming;
  /// Redraws the row of held weapons; false when the screen is not open and shown.
  static std::function<bool()> UpdateSkillItems;
  /// Redraws the row of held bonus items.
  static std::function<void()> UpdateBonusItems;

  static bool Installed();
  static void Clear();
};

}  // namespace dispeller
