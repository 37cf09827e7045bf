/*
 * Condenses the records of many runs into one set of figures and prints them as a text table or as
 * JSON. Summarise walks the records once for the per-run values, again for each boss number, and
 * then builds the series by game second. Medians that may not exist travel as optionals, shown as
 * "-" in the table and null in the JSON. The series start at second 0 with one point per second,
 * so an index into them is also the game second.
 */
#include "app/simulate/simulation_figures.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>

namespace dispeller {
namespace {

using nlohmann::json;

// Stands in for an event that did not happen in a run; it sorts after every finite time.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Seconds between two rows of the series in the text table.
constexpr int kTableStep = 30;

// Linear interpolation between the closest ranks; `values` need not be sorted.
double Percentile(std::vector<double> values, double share) {
  // Besides giving a defined result, this keeps `size() - 1` below from wrapping around on an
  // empty list.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 10, 20, 30, 40 and a share of 0.25 the rank is 0.75, which lies between 10 and 20 and
  // gives 10 + 10 * 0.75 = 17.5.
  const double rank = share * static_cast<double>(values.size() - 1);
  const auto low = static_cast<size_t>(std::floor(rank));
  // Clamped so that the last rank, or a list of one value, does not read past the end.
  const size_t high = std::min(low + 1, values.size() - 1);
  if (std::isinf(values[low]) || std::isinf(values[high])) return values[high];
  return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

Quartiles QuartilesOf(const std::vector<double>& values) {
  return {Percentile(values, 0.25), Percentile(values, 0.5), Percentile(values, 0.75)};
}

// An empty list or an infinite median gives no value, so infinity does not get into the table or
// the JSON.
std::optional<double> FiniteMedian(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  const double median = Percentile(values, 0.5);
  if (std::isinf(median)) return std::nullopt;
  return median;
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Combines one per-second series of all records into a single one, by median or by mean. `series`
// is a pointer to the member to read, so the same code serves lists of different number types.
template <typename T>
std::vector<SeriesPoint> SeriesOver(const std::vector<RunRecord>& records,
                                    const std::vector<T> RunRecord::*series, bool median) {
  size_t longest = 0;
  for (const RunRecord& r : records) longest = std::max(longest, (r.*series).size());
  std::vector<SeriesPoint> points;
  // A run that has ended drops out instead of counting as 0: with series of 3 and 2 entries,
  // second 2 is taken from the first run alone. `values` is never empty, because the longest
  // series reaches each second visited.
  for (size_t second = 0; second < longest; ++second) {
    std::vector<double> values;
    for (const RunRecord& r : records)
      if ((r.*series).size() > second) values.push_back(static_cast<double>((r.*series)[second]));
    points.push_back({static_cast<int>(second), median ? Percentile(values, 0.5) : Mean(values)});
  }
  return points;
}

std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

std::string Seconds(const std::optional<double>& value) {
  return value ? Fixed(*value, 1) + " s" : std::string("-");
}

// 3.14159 with 2 decimals becomes 314.159, then 314, then 3.14. The result remains a
// floating-point number even with 0 decimals.
json Rounded(double value, int decimals = 2) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

json OptionalRounded(const std::optional<double>& value) {
  return value ? Rounded(*value) : json(nullptr);
}

}  // namespace

// The negative test comes first, because the cast to size_t would turn a negative second into a
// huge index.
std::optional<double> SimulationFigures::AliveAt(int second) const {
  if (second < 0 || static_cast<size_t>(second) >= aliveOverTime.size()) return std::nullopt;
  return aliveOverTime[static_cast<size_t>(second)].value;
}

// Fills only what follows from the records, the stalls and the wall time. The mode, chapter,
// enhancement level, adverts flag and first seed keep their defaults here, although WriteTable
// prints them, so the caller sets them on the result.
SimulationFigures Summarise(const std::vector<RunRecord>& records,
                            const std::vector<StalledRun>& stalls, double wallSeconds) {
  SimulationFigures f;
  f.runs = static_cast<int>(records.size());
  f.stalls = stalls;
  std::vector<double> survival, level, kills, firstLevelUp, gold, goldChests, normalChests,
      bossAlive;
  int bossesArrived = 0, bossesQuick = 0;
  double gameSeconds = 0, runWallSeconds = 0;
  for (const RunRecord& r : records) {
    if (r.victory) ++f.victories;
    survival.push_back(r.survivalSeconds);
    level.push_back(r.level);
    kills.push_back(r.kills);
    // Runs without a level-up are kept as infinite times and not left out, so they pull the median
    // up. With times 40, 55 and three runs without one, the middle value is infinite and no median
    // is given.
    firstLevelUp.push_back(r.firstLevelUpSeconds ? *r.firstLevelUpSeconds : kNever);
    gold.push_back(r.coinsEarned);
    goldChests.push_back(r.goldChests);
    normalChests.push_back(r.normalChests);
    f.goldPerRun.emplace_back(r.seed, r.coinsEarned);
    // The set removes repeats, so a weapon listed twice in one run still counts as one run.
    std::set<std::string> taken(r.weapons.begin(), r.weapons.end());
    for (const std::string& weapon : taken) ++f.weaponsTaken[weapon];
    std::set<std::string> evolved(r.evolved.begin(), r.evolved.end());
    for (const std::string& weapon : evolved) ++f.weaponsEvolved[weapon];
    for (size_t i = 0; i < r.bosses.size(); ++i) {
      // Position i is the boss's order of arrival in the record; the list grows to the largest
      // number of bosses found in a run.
      if (f.bosses.size() <= i) f.bosses.resize(i + 1);
      const BossLife& boss = r.bosses[i];
      ++f.bosses[i].arrived;
      ++bossesArrived;
      // A boss arriving at 120 and dying at 165 was alive for 45 s. If it outlived a run that
      // ended at 200 it counts 80 s, and it is not counted as killed.
      const double alive = (boss.died ? *boss.died : r.survivalSeconds) - boss.arrived;
      bossAlive.push_back(alive);
      if (boss.died) {
        ++f.bosses[i].died;
        if (alive <= 60) ++bossesQuick;
      }
    }
    gameSeconds += r.gameSeconds;
    runWallSeconds += r.wallSeconds;
  }
  // A second pass per boss, since medians need all the values together. Death times come only from
  // runs that killed it, lifetimes from all runs in which it arrived.
  for (size_t i = 0; i < f.bosses.size(); ++i) {
    std::vector<double> deaths, alive;
    for (const RunRecord& r : records) {
      if (r.bosses.size() <= i) continue;
      const BossLife& boss = r.bosses[i];
      if (boss.died) deaths.push_back(*boss.died);
      alive.push_back((boss.died ? *boss.died : r.survivalSeconds) - boss.arrived);
    }
    f.bosses[i].deathMedian = FiniteMedian(deaths);
    f.bosses[i].aliveMedian = FiniteMedian(alive);
  }
  f.survival = QuartilesOf(survival);
  f.level = QuartilesOf(level);
  f.kills = QuartilesOf(kills);
  f.firstLevelUpMedian = FiniteMedian(firstLevelUp);
  f.goldMean = Mean(gold);
  f.goldChestsMean = Mean(goldChests);
  f.normalChestsMean = Mean(normalChests);
  f.bossAliveMedian = FiniteMedian(bossAlive);
  // The divisor includes bosses that were not killed, so the share is of all arrivals; with no
  // arrivals it is 0.
  f.bossesDeadWithinMinute =
      bossesArrived ? static_cast<double>(bossesQuick) / bossesArrived : 0;
  f.aliveOverTime = SeriesOver(records, &RunRecord::alive, false);
  f.healthOverTime = SeriesOver(records, &RunRecord::healthFraction, false);
  f.levelOverTime = SeriesOver(records, &RunRecord::levels, true);
  // The length of a run's `alive` series tells how long it was going. The curve gets one point for
  // each point of aliveOverTime, which lets WriteTable index both alike.
  for (const SeriesPoint& point : f.aliveOverTime) {
    int going = 0;
    for (const RunRecord& r : records)
      if (r.alive.size() > static_cast<size_t>(point.second)) ++going;
    f.survivalCurve.push_back({point.second, f.runs ? static_cast<double>(going) / f.runs : 0});
  }
  // Four runs of 300 game seconds, each taking 10 s of wall time side by side, give 1200 / 40 = 30
  // per core and 1200 / 10 = 120 over all cores.
  f.speedPerCore = runWallSeconds > 0 ? gameSeconds / runWallSeconds : 0;
  f.speedAllCores = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  return f;
}

void WriteTable(std::ostream& out, const SimulationFigures& f) {
  // Shares are stored from 0 to 1 and scaled only for display: 0.25 prints as "25 %".
  const auto percent = [&](double share) { return Fixed(100 * share, 0) + " %"; };
  const auto quartiles = [](const Quartiles& q, int decimals) {
    return Fixed(q.median, decimals) + " (" + Fixed(q.p25, decimals) + " - " +
           Fixed(q.p75, decimals) + ")";
  };
  out << "Simulation: " << f.runs << " runs of chapter " << f.chapter << ", bot " << f.mode
      << ", seeds " << f.firstSeed << " to " << f.firstSeed + static_cast<uint32_t>(f.runs) - 1
      << (f.enchance ? ", enhancements at level " + std::to_string(*f.enchance) : "")
      << (f.adverts ? ", adverts accepted" : ", adverts declined") << "\n";
  out << "  victory rate            " << f.victories << " / " << f.runs << " ("
      << percent(f.runs ? static_cast<double>(f.victories) / f.runs : 0) << ")\n";
  out << "  survival s, median (quartiles)  " << quartiles(f.survival, 1) << "\n";
  out << "  level reached           " << quartiles(f.level, 0) << "\n";
  out << "  kills                   " << quartiles(f.kills, 0) << "\n";
  out << "  first level-up, median  " << Seconds(f.firstLevelUpMedian) << "\n";
  out << "  gold earned per run     " << Fixed(f.goldMean, 0) << " (mean)\n";
  out << "  chests per run          gold " << Fixed(f.goldChestsMean, 2) << ", normal "
      << Fixed(f.normalChestsMean, 2) << " (means)\n";
  out << "  weapons taken (runs)   ";
  for (const auto& [weapon, runs] : f.weaponsTaken) out << " " << weapon << " " << runs;
  out << "\n  weapons evolved (runs) ";
  if (f.weaponsEvolved.empty()) out << " none";
  for (const auto& [weapon, runs] : f.weaponsEvolved) out << " " << weapon << " " << runs;
  out << "\n";
  for (size_t i = 0; i < f.bosses.size(); ++i) {
    const BossFigure& boss = f.bosses[i];
    out << "  boss " << i + 1 << "                  killed in " << boss.died << " of "
        << boss.arrived << " runs, death at " << Seconds(boss.deathMedian) << ", alive for "
        << Seconds(boss.aliveMedian) << " (medians)\n";
  }
  out << "  bosses dead within 60 s " << percent(f.bossesDeadWithinMinute) << "\n";
  out << "  second   runs going   monsters alive   hero health   level\n";
  // One row for each 30 game seconds. A single index reads four series, so the health and level
  // series must be at least as long as the one for monsters alive.
  for (size_t i = 0; i < f.aliveOverTime.size(); i += kTableStep) {
    out << "  " << std::setw(6) << f.aliveOverTime[i].second << "   " << std::setw(10)
        << percent(f.survivalCurve[i].value) << "   " << std::setw(14)
        << Fixed(f.aliveOverTime[i].value, 1) << "   " << std::setw(11)
        << percent(f.healthOverTime[i].value) << "   " << std::setw(5)
        << Fixed(f.levelOverTime[i].value, 0) << "\n";
  }
  out << "  stalls                  " << f.stalls.size() << "\n";
  for (const StalledRun& stall : f.stalls)
    out << "    seed " << stall.seed << ": " << stall.reason << "; repeat with: " << stall.command
        << "\n";
  out << "  speed                   " << Fixed(f.speedPerCore, 0)
      << " game seconds per wall second per core (" << Fixed(f.speedAllCores, 0)
      << " on all cores)\n";
}

json SummaryJson(const SimulationFigures& f) {
  json aliveAt = json::object();
  // A second that no run reached is written as null, so the three keys are present whatever the
  // length of the runs.
  for (int second : {60, 150, 280}) aliveAt[std::to_string(second)] = OptionalRounded(f.AliveAt(second));
  return {{"runs", f.runs},
          {"victories", f.victories},
          {"survival_s",
           {{"median", Rounded(f.survival.median)},
            {"p25", Rounded(f.survival.p25)},
            {"p75", Rounded(f.survival.p75)}}},
          {"first_level_up_s", {{"median", OptionalRounded(f.firstLevelUpMedian)}}},
          {"gold_per_run", {{"mean", Rounded(f.goldMean)}}},
          {"alive_at", aliveAt},
          {"boss_alive_s", {{"median", OptionalRounded(f.bossAliveMedian)}}},
          {"stalls", f.stalls.size()},
          {"game_seconds_per_wall_second", Rounded(f.speedPerCore, 0)}};
}

}  // namespace dispeller
