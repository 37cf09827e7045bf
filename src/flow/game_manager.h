#pragma once
#include <string>

#include "frame/singleton_mono.h"
#include "platform/engine/routine.h"

namespace dispeller {

/// The bootstrap component: its creation is the game's entry point. It brings the frame up one
/// step per frame, starts chapters and knows the running chapter's end time.
class GameManager : public SingletonMono<GameManager> {
 public:
  static constexpr int chapterTimeStart = 5;  // minutes chapter 1 lasts
  static constexpr int chapterTimeUnit = 2;   // minutes added per further chapter

  int chapter = 1;
  /// Game-clock second after which the running chapter is won: chapter × 120 + 180.
  int EndTime = 0;

  static int EndTimeOf(int chapter) {
    return (chapterTimeStart + (chapter - 1) * chapterTimeUnit) * 60;
  }

  /// Starts a run of `chapter`: the title, the map, joystick and HUD views, the level, the clock
  /// and the victory check.
  void StartGame(int chapter);

  void Awake() override;
  void OnApplicationQuit() override;
  /// The window lost the focus or was minimised: the profile goes to disk, since a phone kills
  /// a game in the background without a quit.
  void OnApplicationPause(bool isPaused) override;

 private:
  engine::Routine Bootstrap();
  engine::Routine ChapterStart();
  void VictoryCheck();

  std::string victoryCheckKey_;
};

}  // namespace dispeller
