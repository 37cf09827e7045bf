// Runs the real simulation: bot runs in separate processes, the table, the summary and the HTML
// report, which a headless Chromium opens offline to check that its charts draw.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <sstream>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"

using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

// The command below starts with this path. If nothing is there the shell exits with an error, and
// the pclose check fails with the install hint.
constexpr const char* kChromium = "/usr/bin/chromium";

// The text without the lines that give the speed, which differs from run to run.
std::string WithoutSpeed(const std::string& text) {
  // Works for the console output and the HTML alike. Every kept line gets a newline, even a last
  // one that had none, so both sides of a comparison are treated the same.
  std::istringstream lines(text);
  std::string line, kept;
  while (std::getline(lines, line))
    if (line.find("game seconds per wall second") == std::string::npos) kept += line + "\n";
  return kept;
}

struct Simulation {
  testing_support::ProgramResult result;
  nlohmann::json summary;
  std::string report;
};

// Both calls pass the same seed and options and differ only in the file names, so a line of output
// that named those files would break the comparison of the two runs.
Simulation Simulate(const TempFolder& folder, const std::string& name) {
  Simulation s;
  const auto summary = folder / (name + ".json");
  const auto report = folder / (name + ".html");
  s.result = RunProgram("--simulate 3 --seed 1 --fps 20 --bot wander --summary " + Quote(summary.string()) +
                        " --report " + Quote(report.string()));
  // With exceptions off, a missing or broken summary gives a discarded value instead of a throw,
  // and the is_object check then reports it.
  s.summary = nlohmann::json::parse(ReadFile(summary), nullptr, false);
  s.report = ReadFile(report);
  return s;
}

TEST(SimulationRun, RepeatsItsFiguresAndItsReportDrawsEveryChartOffline) {
  TempFolder folder;
  Simulation first = Simulate(folder, "first");
  ASSERT_EQ(first.result.exitStatus, 0) << first.result.output;
  EXPECT_NE(first.result.output.find("3 runs of chapter 1, bot wander"), std::string::npos)
      << first.result.output;
  ASSERT_TRUE(first.summary.is_object());
  EXPECT_EQ(first.summary["runs"], 3);
  EXPECT_EQ(first.summary["stalls"], 0);
  EXPECT_GT(first.summary["game_seconds_per_wall_second"].get<double>(), 0);

  Simulation second = Simulate(folder, "second");
  ASSERT_EQ(second.result.exitStatus, 0) << second.result.output;
  EXPECT_EQ(WithoutSpeed(first.result.output), WithoutSpeed(second.result.output));
  // Wall time differs between runs, so this one key goes before the rest must match exactly.
  first.summary.erase("game_seconds_per_wall_second");
  second.summary.erase("game_seconds_per_wall_second");
  EXPECT_EQ(first.summary, second.summary);
  EXPECT_EQ(WithoutSpeed(first.report), WithoutSpeed(second.report));

  // The page loads nothing from outside: Chart.js is inlined.
  EXPECT_EQ(first.report.find("<script src"), std::string::npos);
  TempFolder profile;
  // Chromium refuses to start as root with its sandbox on, hence the geteuid test. --dump-dom
  // prints the page as it stands after its scripts have run, and stderr is dropped so that only
  // the page is read.
  const std::string command =
      std::string(kChromium) +
      " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
      " --disable-component-update --disable-sync --user-data-dir=" +
      Quote(profile.Path().string()) + (geteuid() == 0 ? " --no-sandbox" : "") +
      " --dump-dom " + Quote("file://" + (folder / "first.html").string()) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string dom;
  char buffer[4096];
  // Reads to the end of the stream before pclose, so Chromium can write the whole page without its
  // pipe being closed early.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, n);
  // pclose gives the wait status, so a non-zero exit and a death by signal both fail here.
  ASSERT_EQ(pclose(pipe), 0) << "chromium failed: install it with scripts/install-deps";
  EXPECT_NE(dom.find("data-charts=\"drawn\""), std::string::npos) << "the chart script failed";
  EXPECT_NE(dom.find("data-canvases-drawn=\"6\""), std::string::npos)
      << dom.substr(0, dom.find("<h2>"));
}

}  // namespace
