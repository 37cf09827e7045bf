#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application_pause_watch.h"
#include "app/bench_runner.h"
#include "app/bot/autoplay_bot.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "app/log_sinks.h"
#include "platform/backend/backend.h"
#include "platform/device/data_folder_lock.h"

namespace dispeller {

/// One run of the program for a validated command line: sets up the device, the log, the
/// resources and the backend, opens the start content, runs frames until the end, then runs
/// the application-quit path.
class AppRunner {
 public:
  explicit AppRunner(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}
  /// Exit status: 0 on a normal end, non-zero (with a message on standard error) when the run
  /// could not start (another copy holds the data folder, an unusable file) or a screenshot
  /// could not be written.
  int Run();

  /// The steps of `Run`, for a driver that runs the frames itself (the benchmarks): `Start`
  /// sets up the device, log, resources, backend and components and gives the exit status
  /// when the run cannot start (nothing to finish then); `OpenStartContent` opens the game or
  /// the `--scene`; `Frame` runs one frame; `Finish` reports the bench figures, runs the
  /// application-quit path and gives the exit status.
  std::optional<int> Start();
  bool OpenStartContent();
  /// One frame: scripted input, events, the engine step, drawing and due screenshots.
  /// False when the run should end after it.
  bool Frame(float deltaTime);
  int Finish(int status);
  /// The `--bench` scenario, or null.
  const BenchRunner* bench() const { return bench_.get(); }

 private:
  void RunHeadless();
  void RunWindow();
  void Draw();
  // Writes the labels of this frame for each --texts request that names it.
  void DumpLabels();
  bool ScreenshotDue(long long frame) const;
  void Quit();
  /// The bot's figures: a line on standard output and the `--run-record` file.
  bool ReportBotRun();
  int Fail(const std::string& message);

  CommandLine commandLine_;
  std::unique_ptr<LogFileSink> logFile_;
  /// Held from the device set-up to the end of the process.
  std::unique_ptr<platform::DataFolderLock> dataFolderLock_;
  /// Screenshots that could not be written, each as "frame N could not be written to FILE".
  std::vector<std::string> screenshotFailures_;
  std::unique_ptr<StderrLogSink> stderrLog_;
  std::optional<InputScript> script_;
  std::unique_ptr<engine::Backend> backend_;
  /// The `--bench` scenario, when asked for.
  std::unique_ptr<BenchRunner> bench_;
  /// The autoplay bot of `--bot`, when asked for.
  std::unique_ptr<AutoplayBot> bot_;
  engine::DrawList drawList_;
  ApplicationPauseWatch pauseWatch_;
};

}  // namespace dispeller
