#pragma once
#include <functional>
#include <set>
#include <string>

#include "frame/lazy_singleton.h"

namespace dispeller {

/// The game clock: seconds of play since the chapter's clock started, pauses excluded, scaled by
/// `timeScale`. All gameplay timing reads `TimeManager::time`. The scheduler steps the clock once
/// per frame (`timeUpdate`) before any lane runs, so a pause or resume becomes visible to gameplay
/// at the start of the next scheduler pass.
///
/// States: stopped (created, or after `OnGameEnd`) -> `StartUpdate` -> running <-> paused
/// (`Pause` / `Resume`) -> `OnGameEnd` -> stopped.
class TimeManager : public LazySingleton<TimeManager> {
 public:
  /// Game clock in seconds; returns to 0 only at `Init` and `OnGameEnd`.
  static inline float time = 0;
  /// Game seconds added by the last clock step; 0 while paused or stopped.
  static inline float deltaTime = 0;

  /// Engine seconds to game seconds (the test keys set 1, 2 or 5). Kept across runs.
  float timeScale = 1;
  /// The clock is asked to run.
  bool updating = false;
  /// The clock ran in the last clock step; what gameplay reads.
  bool isUpdating = false;
  /// Engine time of the last clock step (or of the start). Double, so the difference of two
  /// stamps keeps its precision however long the program has run.
  double trueTime = 0;
  /// Engine time when the clock was last paused.
  double lastActiveTime = 0;

  /// Stopped at 0; `deltaTime` = the engine's last frame duration.
  void Init();
  /// Starts the clock and makes the scheduler step it every frame.
  void StartUpdate();
  /// One clock step.
  void timeUpdate();
  /// Stops the clock. The plain form holds it for nobody in particular (tests, tools).
  void Pause();
  /// Runs the clock again at once and forgets every holder.
  void Resume();
  /// Stops the clock on behalf of `holder` (the name of a pausing view). Several holders may
  /// hold it at once, each at most once.
  void Pause(const std::string& holder);
  /// `holder` lets go; the clock runs again only when no holder is left.
  void Resume(const std::string& holder);
  /// Who holds the clock stopped now.
  const std::set<std::string>& PauseHolders() const { return holders_; }
  /// Monster animations at speed 0 or 1 (through `SetAnimationSpeed`).
  void PauseAllAnimitions();
  void ResumeAllAnimitions();
  /// Same as `Init`; the scheduler keeps stepping the stopped clock, which keeps `deltaTime` 0.
  void OnGameEnd();

  /// "mm : ss" ("00 : 00", "01 : 05", "100 : 00"); the form without argument shows `time`.
  static std::string ToViewTimeStr();
  static std::string ToViewTimeStr(float t);
  /// "[h : ][m : ]ss.fff" ("05.250", "1 : 05.500", "1 : 02 : 05.125").
  static std::string ToNormalTimeStr();
  static std::string ToNormalTimeStr(float t);

  /// Installed at boot: holds (0, on pause) or releases (1, on resume) the battlefield's
  /// animations and effects.
  static inline std::function<void(float speed)> SetAnimationSpeed;
  /// Installed at boot: pauses (true) or resumes (false) the running hero's walking sound.
  static inline std::function<void(bool paused)> PauseWalkSound;

 private:
  friend class LazySingleton<TimeManager>;
  TimeManager() = default;
  std::set<std::string> holders_;
};

}  // namespace dispeller
