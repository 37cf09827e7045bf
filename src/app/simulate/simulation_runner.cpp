/*
 * Plays each seed in a child process, keeps as many running as there are cores, and turns what
 * they leave on disk into a table, with a summary and a page on request. Parent and child
 * communicate through a folder per run: the parent puts save.db there, and the child's record.json
 * and output.txt are read back. Prepare must succeed first, because it sets the paths, seed,
 * chapter and mode that the later steps read. RunAll then fills records_ and stalls_, which Run
 * sorts, reports and uses for the exit status.
 */
#include "app/simulate/simulation_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/asset_paths.h"
#include "app/simulate/simulation_report.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "flow/game_manager.h"
#include "platform/engine/resources.h"
#include "profile/enchance_item.h"
#include "profile/enchance_type.h"
#include "profile/player_info.h"

namespace dispeller {
namespace fs = std::filesystem;

namespace {

constexpr const char* kChartLibrary = "/usr/share/javascript/chart.js/chart.min.js";
constexpr const char* kRecordFile = "record.json";
constexpr const char* kOutputFile = "output.txt";
// A run may take at most this many wall seconds per game second of its chapter (a sanitizer
// build runs some ten times slower than the normal one), and at least the floor.
constexpr double kWallPerGameSecond = 0.5;
constexpr double kWallFloor = 120;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wraps text in single quotes for a shell when it holds a space, quote, backslash, $ or backtick,
// and returns it unchanged otherwise. A single quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  if (text.find_first_of(" '\"\\$`") == std::string::npos) return text;
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

struct SimulationRunner::Job {
  uint32_t seed = 0;
  fs::path folder;
  pid_t pid = -1;
  double startedAt = 0;
};

SimulationRunner::SimulationRunner(CommandLine commandLine)
    : commandLine_(std::move(commandLine)) {}

bool SimulationRunner::Prepare(std::string& error) {
  std::error_code ec;
  // The link names the running executable, so the children run this same build whatever the
  // current directory or the PATH.
  program_ = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the program to start the runs: " + ec.message();
    return false;
  }
  assets_ = commandLine_.assets.value_or(DefaultAssetsRoot());
  if (!fs::is_directory(assets_, ec)) {
    error = "the assets folder \"" + assets_.string() + "\" does not exist; build it with ./play";
    return false;
  }
  mode_ = commandLine_.bot.value_or("kite");
  firstSeed_ = commandLine_.seed.value_or(1);
  chapter_ = commandLine_.chapter.value_or(1);
  if (commandLine_.enchance) {
    // Each enhancement goes up to the asked level, but never past its own maximum.
    engine::Resources::SetRoot(assets_);
    for (EnchanceType type : kAllEnchanceTypes) {
      const std::string cell =
          GameConfigManager::Instance().GetConfigValue("enchance", EnchanceTypeName(type), "MaxLevel");
      const std::optional<int32_t> max = TableText::ParseInt32(TableText::Trim(cell));
      if (!max) {
        error = "--enchance: the table \"enchance\" has no MaxLevel for " + std::string(EnchanceTypeName(type));
        return false;
      }
      // Levels are stored in the order of kAllEnchanceTypes; WriteProfile pairs them up again by
      // index. Asked for 5 with a MaxLevel of 3, the runs get 3.
      enchanceLevels_.push_back(std::min(*commandLine_.enchance, *max));
    }
  }
  // The process id keeps simulations running side by side apart. An id can come round again, and
  // create_directories returns false for a folder that is already there, so leftovers are removed
  // first.
  scratch_ = fs::temp_directory_path(ec) / ("dispeller-simulation-" + std::to_string(getpid()));
  fs::remove_all(scratch_, ec);
  if (!fs::create_directories(scratch_, ec)) {
    error = "cannot make the scratch folder \"" + scratch_.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

bool SimulationRunner::WriteProfile(const fs::path& folder, std::string& error) const {
  PlayerInfo profile;
  profile.Chapter = chapter_;
  for (size_t i = 0; i < enchanceLevels_.size(); ++i)
    profile.enchanceLevels[kAllEnchanceTypes[i]] = enchanceLevels_[i];
  std::ofstream out(folder / "save.db", std::ios::binary | std::ios::trunc);
  out << profile.ToBson();
  if (out.flush()) return true;
  error = "cannot write the profile in \"" + folder.string() + "\"";
  return false;
}

std::vector<std::string> SimulationRunner::RunArguments(uint32_t seed, const fs::path& folder) const {
  std::vector<std::string> args = {program_.string(), "--headless", "--bot", mode_, "--seed",
                                   std::to_string(seed), "--data-dir", folder.string(),
                                   "--run-record", (folder / kRecordFile).string(), "--assets",
                                   assets_.string(), "--fps", std::to_string(commandLine_.fps)};
  if (commandLine_.botAds) args.push_back("--bot-ads");
  if (commandLine_.lang) args.insert(args.end(), {"--lang", *commandLine_.lang});
  return args;
}

// With --simulate 1 the first seed is the sole one, so --seed picks exactly this run. Unset
// options are left out, and a frame rate of 60 adds no --fps.
std::string SimulationRunner::RepeatCommand(uint32_t seed) const {
  std::string command = "./play --simulate 1 --seed " + std::to_string(seed) + " --chapter " +
                        std::to_string(chapter_) + " --bot " + mode_;
  if (commandLine_.enchance) command += " --enchance " + std::to_string(*commandLine_.enchance);
  if (commandLine_.botAds) command += " --bot-ads";
  if (commandLine_.fps != 60) command += " --fps " + std::to_string(commandLine_.fps);
  if (commandLine_.assets) command += " --assets " + Quoted(commandLine_.assets->string());
  return command + "   (one run's log: add --log FILE to its headless command)";
}

// Judges a run whose process has ended. The tests stop at the first hit, so a run adds at most one
// stall; a crash or a bad exit status comes before a missing record, which it would often explain.
void SimulationRunner::Finish(Job& job, int status) {
  const auto stall = [&](const std::string& reason) {
    stalls_.push_back({job.seed, reason, RepeatCommand(job.seed)});
  };
  std::string text, error;
  std::optional<RunRecord> record;
  if (ReadText(job.folder / kRecordFile, text)) {
    // With exceptions off, broken JSON, such as a half-written record, gives a discarded value and
    // record stays empty.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) record = RunRecordFromJson(parsed, error);
  }
  if (WIFSIGNALED(status)) {
    stall("the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")");
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string output;
    ReadText(job.folder / kOutputFile, output);
    stall("the run exited with status " + std::to_string(WEXITSTATUS(status)) +
          (output.empty() ? "" : ": " + output.substr(0, output.find('\n'))));
  } else if (!record) {
    stall("the run left no figures" + (error.empty() ? "" : " (" + error + ")"));
  } else if (!record->stall.empty()) {
    stall(record->stall);
  } else if (!record->errors.empty()) {
    stall("error line: " + record->errors.front());
  } else if (!record->ended) {
    stall("the run ended without its end screen");
  }
  // A stalled run with a readable record still counts in the figures, so one seed can be in both
  // records_ and stalls_.
  if (record) records_.push_back(std::move(*record));
}

void SimulationRunner::RunAll() {
  const int runs = *commandLine_.simulate;
  // hardware_concurrency may return 0 when the count is unknown; without the 1 no run would start
  // and the loop would not end.
  const int cores = std::max(1u, std::thread::hardware_concurrency());
  // A chapter of 600 game seconds gets 300 wall seconds; one of 100 would get 50 and is raised to
  // 120.
  const double limit = std::max(kWallFloor, kWallPerGameSecond * GameManager::EndTimeOf(chapter_));
  std::vector<Job> running;
  int next = 0;
  const double start = Now();
  // Each pass fills the free slots, then looks once at the running processes. A run that cannot be
  // started is noted as a stall and skipped; next has already moved on, so the loop still ends.
  while (next < runs || !running.empty()) {
    while (next < runs && static_cast<int>(running.size()) < cores) {
      Job job;
      job.seed = firstSeed_ + static_cast<uint32_t>(next++);
      job.folder = scratch_ / ("run-" + std::to_string(job.seed));
      std::error_code ec;
      fs::create_directories(job.folder, ec);
      std::string error;
      if (ec || !WriteProfile(job.folder, error)) {
        stalls_.push_back({job.seed, error.empty() ? ec.message() : error, RepeatCommand(job.seed)});
        continue;
      }
      const std::vector<std::string> args = RunArguments(job.seed, job.folder);
      const std::string output = (job.folder / kOutputFile).string();
      job.pid = fork();
      if (job.pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
          dup2(fd, 1);
          dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stream buffers copied from
        // the parent, which exit would run and write a second time; Finish then sees status 127.
        _exit(127);
      }
      job.startedAt = Now();
      if (job.pid < 0) {
        stalls_.push_back({job.seed, "the run could not be started", RepeatCommand(job.seed)});
        continue;
      }
      running.push_back(job);
    }
    bool reaped = false;
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const pid_t done = waitpid(it->pid, &status, WNOHANG);
      // waitpid returns 0 while the process runs, so a run that ended just past the limit still
      // goes to Finish.
      if (done == 0 && Now() - it->startedAt > limit) {
        kill(it->pid, SIGKILL);
        // SIGKILL cannot be caught, so a blocking wait will do, and it collects the process so
        // that no zombie stays. Finish is skipped: the run adds a stall and no record.
        waitpid(it->pid, &status, 0);
        stalls_.push_back({it->seed, "the run took longer than " + std::to_string(static_cast<int>(limit)) +
                                         " wall seconds and was stopped",
                           RepeatCommand(it->seed)});
        it = running.erase(it);
        reaped = true;
      } else if (done == it->pid) {
        Finish(*it, status);
        it = running.erase(it);
        reaped = true;
      } else {
        ++it;
      }
    }
    // After a process ended the loop goes round at once to refill its slot; otherwise the pause
    // keeps the polling from using up a core.
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  wallSeconds_ = Now() - start;
}

// Needs commandLine_.simulate to be set, because RunAll and the figures read it without a test.
// The figures are made from the sorted lists, and the table text is printed and used again in the
// report.
int SimulationRunner::Run() {
  std::string error;
  if (!Prepare(error)) {
    std::cerr << "dispeller: --simulate: " << error << "\n";
    return 1;
  }
  RunAll();
  std::sort(records_.begin(), records_.end(),
            [](const RunRecord& a, const RunRecord& b) { return a.seed < b.seed; });
  std::sort(stalls_.begin(), stalls_.end(),
            [](const StalledRun& a, const StalledRun& b) { return a.seed < b.seed; });

  SimulationFigures figures = Summarise(records_, stalls_, wallSeconds_);
  figures.mode = mode_;
  figures.chapter = chapter_;
  figures.enchance = commandLine_.enchance;
  figures.adverts = commandLine_.botAds;
  figures.firstSeed = firstSeed_;
  figures.runs = *commandLine_.simulate;
  std::ostringstream table;
  WriteTable(table, figures);
  std::cout << table.str();

  // A failed summary or report below replaces this with 1, even when it was 3.
  int status = stalls_.empty() ? 0 : kStalled;
  if (commandLine_.summary) {
    std::ofstream out(*commandLine_.summary, std::ios::trunc);
    out << SummaryJson(figures).dump(2) << "\n";
    if (!out.flush()) {
      std::cerr << "dispeller: cannot write --summary " << commandLine_.summary->string() << "\n";
      status = 1;
    }
  }
  if (commandLine_.report) {
    std::string chartLibrary;
    if (!ReadText(kChartLibrary, chartLibrary)) {
      std::cerr << "dispeller: --report needs Chart.js at " << kChartLibrary
                << ": install libjs-chart.js (scripts/install-deps)\n";
      status = 1;
    } else {
      std::ofstream out(*commandLine_.report, std::ios::trunc);
      out << ReportPage(figures, table.str(), chartLibrary);
      if (!out.flush()) {
        std::cerr << "dispeller: cannot write --report " << commandLine_.report->string() << "\n";
        status = 1;
      }
    }
  }
  std::error_code ec;
  if (stalls_.empty()) {
    fs::remove_all(scratch_, ec);
  } else {
    std::cout << "The stalled runs' folders are kept in " << scratch_.string() << "\n";
  }
  return status;
}

}  // namespace dispeller
