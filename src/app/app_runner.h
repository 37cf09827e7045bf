#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/bench_runner.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "app/log_sinks.h"
#include "platform/backend/backend.h"

namespace dispeller {

/// One run of the program for a validated command line: sets up the device, the log, the
/// resources and the backend, opens the start content, runs frames until the end, then runs
/// the application-quit path.
class AppRunner {
 public:
  explicit AppRunner(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}
  /// Exit status: 0 on a normal end, non-zero (with a message on standard error) when the run
  /// could not start.
  int Run();

 private:
  bool OpenStartContent();
  void RunHeadless();
  void RunWindow();
  /// One frame: scripted input, events, the engine step, drawing and due screenshots.
  /// False when the run should end after it.
  bool Frame(float deltaTime);
  void Draw();
  // Writes the labels of this frame for each --texts request that names it.
  void DumpLabels();
  bool ScreenshotDue(long long frame) const;
  void Quit();
  int Fail(const std::string& message);

  CommandLine commandLine_;
  std::unique_ptr<LogFileSink> logFile_;
  std::unique_ptr<StderrLogSink> stderrLog_;
  std::optional<InputScript> script_;
  std::unique_ptr<engine::Backend> backend_;
  /// The `--bench` scenario, when asked for.
  std::unique_ptr<BenchRunner> bench_;
  engine::DrawList drawList_;
};

}  // namespace dispeller
