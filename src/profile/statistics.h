#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dispeller {

/// The figures of the run in progress. One record at a time, created on first access and
/// dropped by the run-end teardown (OnGameEnd), so every run starts from the initial values.
/// Main thread only.
class Statistics {
 public:
  /// Where UpdateData reads the end-of-run figures: the game clock and the hero's level, installed
  /// at boot; a reader left empty keeps that figure as it is.
  struct FigureSources {
    /// The game clock's current time, in seconds.
    std::function<float()> gameTime;
    /// The game clock's short display text of a time ("02 : 05").
    std::function<std::string(float)> timeText;
    /// The hero's current level.
    std::function<int32_t()> heroLevel;
  };

  /// The current record, created with the initial values when there is none. The reference is
  /// valid until OnGameEnd; do not keep it across runs.
  static Statistics& Instance();

  static void SetFigureSources(FigureSources sources);
  /// Whether all three readers are installed.
  static bool SourcesInstalled();

  /// Captures the game clock's time and text and the hero's level (the end screen calls it).
  static void UpdateData();
  /// Pays the run's gold into the profile (`Player::AddGold`); the teardown saves the file.
  static void SavePlayer();
  /// Drops the current record.
  static void OnGameEnd();

  /// Gold earned in this run, after the run's gold bonus.
  int32_t Gold = 0;
  int32_t KillMonster = 0;
  /// Game-clock seconds, captured by UpdateData.
  float SurvivalTime = 0;
  std::string SurvivalTimeStr = "00:00";
  /// Hero level reached, captured by UpdateData.
  int32_t EndLevel = 1;
};

}  // namespace dispeller
