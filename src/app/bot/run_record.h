#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dispeller {

/// One boss of a run: the game second it arrived and the one it died (none if it outlived the
/// run).
struct BossLife {
  float arrived = 0;
  std::optional<float> died;
};

/// The figures of one bot run, written by the run (`--run-record`) and read by the simulation.
/// Series hold one sample per whole game second from second 0 while the run goes on.
struct RunRecord {
  uint32_t seed = 0;
  int chapter = 1;
  std::string mode;
  /// The run reached its end screen; `victory` when the chapter was won.
  bool ended = false;
  bool victory = false;
  /// Game seconds played when the run ended.
  float survivalSeconds = 0;
  int level = 1;
  int kills = 0;
  /// Gold the run's figures showed on the end screen, and the profile's gold gained by the run.
  int gold = 0;
  int coinsEarned = 0;
  /// Game second of the first level-up; none without one.
  std::optional<float> firstLevelUpSeconds;
  int goldChests = 0;
  int normalChests = 0;
  /// Weapons carried at the end (table names), in the order they were taken, and those evolved.
  std::vector<std::string> weapons;
  std::vector<std::string> evolved;
  std::vector<BossLife> bosses;
  std::vector<int> alive;
  std::vector<float> healthFraction;
  std::vector<int> levels;
  /// Why the run stopped making progress; empty when it did not.
  std::string stall;
  /// The error lines the run logged, in order (at most a few).
  std::vector<std::string> errors;
  /// Game seconds simulated (the game clock summed over the run) and the wall seconds it took.
  double gameSeconds = 0;
  double wallSeconds = 0;
};

nlohmann::json ToJson(const RunRecord& record);
/// None, with the reason in `error`, when `json` is not a record.
std::optional<RunRecord> RunRecordFromJson(const nlohmann::json& json, std::string& error);

}  // namespace dispeller
