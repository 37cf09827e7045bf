#pragma once
#include "frame/lazy_singleton.h"
#include "frame/param_action.h"

namespace dispeller {

/// Opens the home screen, listens to the end-of-run events and tears a run down.
class GameDirector : public LazySingleton<GameDirector> {
 public:
  /// Retry flag of the last "GameEnd".
  bool isRetry = false;
  /// The chapter of the run being played (the home screen's choice); a victory advances it by
  /// one and unlocks that chapter in the profile (`PlayerInfo::Chapter`, the highest unlocked).
  int chapter = 1;

  /// Reads the chapter, opens the home screen and registers the "GameOver" and "GameEnd"
  /// listeners (once).
  void Start();
  /// `chapter` = the profile's current chapter; every chapter start calls it.
  void ReadChapter();
  /// Ends the run: the teardown runs in the late pass of this frame.
  void EndGame(bool isRetry, bool isVictory);

 private:
  void OnGameOver(const ParamArgs& args);
  void OnGameEnd(const ParamArgs& args);
  void Teardown(bool isVictory);

  bool listening_ = false;
  /// From the end of a run until its teardown has run.
  bool tearingDown_ = false;
};

}  // namespace dispeller
