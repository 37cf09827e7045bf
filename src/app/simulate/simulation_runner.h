#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bot/run_record.h"
#include "app/command_line.h"
#include "app/simulate/simulation_figures.h"

namespace dispeller {

/// `--simulate N`: N headless bot runs of the same program from seeds S, S+1, ..., each in its own
/// process with its own scratch data folder (the game keeps process-wide singletons), as many at
/// once as the machine has cores. Every run starts from a profile at the chosen chapter with the
/// chosen enhancement levels and writes its figures (`--run-record`); the simulation then prints
/// the table, and writes the summary and the HTML report when asked.
///
/// A run that stalls (the bot's own checks), logs an error line, crashes or outlives its time
/// limit is reported with its seed and the command that repeats it. Exit status: 0 when every
/// run made progress, 3 when some stalled, 1 when the simulation could not run.
class SimulationRunner {
 public:
  /// Exit status 3: the simulation ran, but at least one run stalled.
  static constexpr int kStalled = 3;

  explicit SimulationRunner(CommandLine commandLine);
  int Run();

 private:
  struct Job;

  bool Prepare(std::string& error);
  bool WriteProfile(const std::filesystem::path& folder, std::string& error) const;
  std::vector<std::string> RunArguments(uint32_t seed, const std::filesystem::path& folder) const;
  std::string RepeatCommand(uint32_t seed) const;
  void RunAll();
  void Finish(Job& job, int status);

  CommandLine commandLine_;
  std::filesystem::path program_;
  std::filesystem::path assets_;
  std::filesystem::path scratch_;
  std::string mode_;
  uint32_t firstSeed_ = 1;
  int chapter_ = 1;
  std::vector<int32_t> enchanceLevels_;
  double wallSeconds_ = 0;
  std::vector<RunRecord> records_;
  std::vector<StalledRun> stalls_;
};

}  // namespace dispeller
