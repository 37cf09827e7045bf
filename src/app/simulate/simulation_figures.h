#pragma once
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/run_record.h"

namespace dispeller {

struct Quartiles {
  double p25 = 0;
  double median = 0;
  double p75 = 0;
};

/// A run that stopped making progress: its seed, why, and the command that repeats it.
struct StalledRun {
  uint32_t seed = 0;
  std::string reason;
  std::string command;
};

/// The n-th boss of the runs (n from 1): how many runs saw it, how many killed it, and when.
struct BossFigure {
  int arrived = 0;
  int died = 0;
  /// Median game second of its death among the runs that killed it.
  std::optional<double> deathMedian;
  /// Median seconds from arrival to death (a boss that outlived its run counts to the run's end).
  std::optional<double> aliveMedian;
};

/// One point of a series over the game clock.
struct SeriesPoint {
  int second = 0;
  double value = 0;
};

/// The figures of a simulation, computed from its runs' records in seed order.
struct SimulationFigures {
  std::string mode;
  int chapter = 1;
  std::optional<int> enchance;
  bool adverts = false;
  uint32_t firstSeed = 1;
  int runs = 0;
  int victories = 0;
  Quartiles survival;
  Quartiles level;
  Quartiles kills;
  /// None when fewer than half of the runs levelled up.
  std::optional<double> firstLevelUpMedian;
  double goldMean = 0;
  double goldChestsMean = 0;
  double normalChestsMean = 0;
  /// Runs that took / evolved each weapon.
  std::map<std::string, int> weaponsTaken;
  std::map<std::string, int> weaponsEvolved;
  std::vector<BossFigure> bosses;
  std::optional<double> bossAliveMedian;
  /// Share of the arrived bosses that died within a minute of arriving.
  double bossesDeadWithinMinute = 0;
  /// Mean monsters alive, mean hero health (share of the maximum) and median level among the
  /// runs still going at each second; the share of runs still going.
  std::vector<SeriesPoint> aliveOverTime;
  std::vector<SeriesPoint> healthOverTime;
  std::vector<SeriesPoint> levelOverTime;
  std::vector<SeriesPoint> survivalCurve;
  /// Gold each run earned, in seed order.
  std::vector<std::pair<uint32_t, int>> goldPerRun;
  std::vector<StalledRun> stalls;
  /// Game seconds simulated per wall second of one run process, and over all cores together.
  double speedPerCore = 0;
  double speedAllCores = 0;

  /// The mean monsters alive at game second `second` among the runs still going then.
  std::optional<double> AliveAt(int second) const;
};

/// `wallSeconds` is the whole simulation's wall time (for the all-cores speed).
SimulationFigures Summarise(const std::vector<RunRecord>& records,
                            const std::vector<StalledRun>& stalls, double wallSeconds);

/// The text table.
void WriteTable(std::ostream& out, const SimulationFigures& figures);
/// The summary: runs, victories, survival quartiles, first level-up, gold, monsters alive at
/// 60, 150 and 280 s, boss lifetime, stalls and the speed per core.
nlohmann::json SummaryJson(const SimulationFigures& figures);

}  // namespace dispeller
