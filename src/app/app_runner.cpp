/*
 * Carries one run from the parsed options to an exit status. Start builds what the run needs in
 * dependency order, OpenStartContent puts the first objects in the world, and the headless or
 * window loop then calls Frame until it returns false. Within a frame, events and scripted input
 * come first, then the engine step, then the drawing and label dumps that read its result. Finish
 * prints the reports while the world still exists, and Quit takes down the global engine state
 * before the backend it points to.
 */
#include "app/app_runner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/asset_paths.h"
#include "app/battlefield_digest.h"
#include "app/bench_runner.h"
#include "app/game_boot.h"
#include "app/label_dump.h"
#include "app/layout_check.h"
#include "data/data_check.h"
#include "platform/device/device_info.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/ui_renderer.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"
#include "platform/prefs/prefs.h"
#include "profile/game_settings.h"

#include <fstream>
#include <iostream>

namespace dispeller {
namespace {

// A window run's frame step is real time, capped so a stall (dragging the window, a debugger)
// does not turn into one huge step.
constexpr float kMaxWindowStep = 0.1f;
// Longest wait between two headless frames for outstanding network answers.
constexpr double kMaxNetworkWaitSeconds = 60;

}  // namespace

int AppRunner::Fail(const std::string& message) {
  std::cerr << "dispeller: " << message << "\n";
  return 1;
}

int AppRunner::Run() {
  // Any value from Start ends the run, even 0 after a data check that passed. Finish is skipped
  // then, as nothing was opened.
  if (std::optional<int> failed = Start()) return *failed;
  int status = 0;
  if (!OpenStartContent()) {
    status = 1;
  } else if (commandLine_.headless) {
    RunHeadless();
  } else {
    RunWindow();
  }
  return Finish(status);
}

// The status can only get worse here: a failed report or screenshot sets it to 1, and nothing sets
// it back to 0.
int AppRunner::Finish(int status) {
  if (bench_ && !bench_->Report(std::cout)) status = 1;
  if (bot_ && !ReportBotRun()) status = 1;
  Quit();
  for (const std::string& failure : screenshotFailures_) {
    std::cerr << "dispeller: --screenshot: " << failure << "\n";
    status = 1;
  }
  return status;
}

std::optional<int> AppRunner::Start() {
  std::string error;
  if (commandLine_.log) {
    logFile_ = LogFileSink::Open(*commandLine_.log, error);
    if (!logFile_) return Fail(error);
  }
  const std::filesystem::path assets = commandLine_.assets.value_or(DefaultAssetsRoot());
  if (commandLine_.checkData) {
    // Both checks run before either result is looked at, so one pass reports the problems of
    // tables and layouts alike.
    const int tables = RunDataCheck(assets, std::cout);
    const int layouts = RunLayoutCheck(assets, std::cout);
    return tables != 0 || layouts != 0 ? 1 : 0;
  }

  if (!platform::DeviceInfo::Configure(DeviceSettingsFrom(commandLine_), error))
    return Fail(error);
  bool heldElsewhere = false;
  // The folder comes from DeviceInfo, so Configure has to succeed before the lock can be taken.
  dataFolderLock_ = platform::DataFolderLock::Acquire(
      platform::DeviceInfo::Current().PersistentDataPath(), error, heldElsewhere);
  if (heldElsewhere) return Fail(error);
  // A folder where not even the lock file can be made cannot take a save either; the game still
  // plays, and the failed saves are reported as they happen.
  if (!dataFolderLock_) std::cerr << "dispeller: " << error << "; running without the lock\n";
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec))
    return Fail("the assets folder \"" + assets.string() + "\" does not exist; build it with ./play");
  engine::Resources::SetRoot(assets);
  if (commandLine_.input) {
    script_ = InputScript::Load(*commandLine_.input, error);
    if (!script_) return Fail(error);
  }
  if (commandLine_.bench) {
    const long long frames = commandLine_.frames.value_or(BenchRunner::kDefaultFrames);
    // Checked before the runner is made, so a frame count that is too long for the chapter ends
    // the run at once.
    if (std::string problem = BenchRunner::CheckFrames(frames, commandLine_.fps); !problem.empty())
      return Fail(problem);
    bench_ = std::make_unique<BenchRunner>(*commandLine_.bench, frames);
  }

  if (!commandLine_.headless) stderrLog_ = std::make_unique<StderrLogSink>();
  std::optional<std::filesystem::path> font = FindFont(assets);
  if (!font) return Fail("no Noto Sans CJK font: install fonts-noto-cjk (scripts/install-deps)");

  GameSettings& settings = GameSettings::Instance();
  settings.Load();
  engine::BackendOptions options;
  options.headless = commandLine_.headless;
  options.fontPath = font->string();
  // The --window size wins over the saved one. With neither, the size already in BackendOptions
  // stays.
  if (commandLine_.window) {
    options.windowWidth = commandLine_.window->width;
    options.windowHeight = commandLine_.window->height;
  } else if (settings.windowWidth > 0) {
    options.windowWidth = settings.windowWidth;
    options.windowHeight = settings.windowHeight;
  }
  // A saved fullscreen choice is ignored in a headless run, but the command-line flag is passed on
  // in both modes.
  options.fullscreen = commandLine_.fullscreen || (!commandLine_.headless && settings.fullscreen);
  backend_ = engine::Backend::Create(options, error);
  if (!backend_) return Fail(error);
  engine::SetRenderDevice(&backend_->renderer());
  engine::SetAudioDevice(&backend_->audio());
  settings.Apply();
  if (!backend_->IsHeadless())
    GameSettings::FullscreenHandler = [backend = backend_.get()](bool on) {
      // The backend is only asked to toggle, so the comparison keeps a repeated request for the
      // same state from flipping it back. The captured pointer is not owned, which is why Quit
      // clears this handler before it frees the backend.
      if (backend->IsFullscreen() != on) backend->ToggleFullscreen();
    };

  // Headless runs are repeatable: without --seed they use seed 1. A window run without one
  // draws from the clock.
  uint32_t seed = commandLine_.seed.value_or(
      commandLine_.headless
          ? 1u
          : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  // The bot gets the same seed as the engine's generator, so one number sets both. The mode is
  // dereferenced directly, so it must already be a valid one.
  if (commandLine_.bot)
    bot_ = std::make_unique<AutoplayBot>(*ParseBotMode(*commandLine_.bot), commandLine_.botAds, seed);
  engine::FrameLoop::ResetClock();
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  return std::nullopt;
}

// A layout brings its own canvas; a template (a monster, a pickup) has none and would not be
// drawn, so it is shown in the middle of a plain screen canvas.
static void ShowTemplateOnAStage(engine::GameObject& opened) {
  if (opened.GetComponentInChildren<engine::Canvas>(true)) return;
  engine::GameObject* stage = engine::GameObject::Create("TemplateStage");
  stage->layer = opened.layer;
  stage->rect.Stretch();
  stage->AddComponent<engine::Canvas>();
  opened.SetParent(stage);
  // Both anchors sit at the middle of the stretched stage and the offset is zero, so the template
  // stays centred whatever the stage's size.
  opened.rect.anchorMin = opened.rect.anchorMax = {0.5f, 0.5f};
  opened.rect.anchoredPosition = {0, 0};
}

bool AppRunner::OpenStartContent() {
  // An explicit scene replaces the normal boot; BootGame is not called for it.
  if (commandLine_.scene) {
    engine::GameObject* opened = engine::Instantiate(*commandLine_.scene);
    if (!opened) {
      std::cerr << "dispeller: --scene: cannot open \"" << *commandLine_.scene
                << "\" (see the log for the reason)\n";
      return false;
    }
    ShowTemplateOnAStage(*opened);
    return true;
  }
  BootGame(commandLine_);
  return true;
}

bool AppRunner::ScreenshotDue(long long frame) const {
  for (const ScreenshotRequest& request : commandLine_.screenshots)
    if (request.frame == frame) return true;
  return false;
}

void AppRunner::Draw() {
  // The step has already run, so this is the number of the frame just finished.
  const long long frame = engine::Time::frameCount;
  const bool screenshot = ScreenshotDue(frame);
  // Headless drawing is only needed for pictures; building the list is skipped otherwise.
  if (backend_->IsHeadless() && !screenshot) return;
  drawList_.Clear();
  engine::BuildDrawList(drawList_);
  backend_->Present(drawList_, screenshot);
  if (!screenshot) return;
  for (const ScreenshotRequest& request : commandLine_.screenshots) {
    // Several requests may name the same frame; it is presented once and saved to each of their
    // files.
    if (request.frame != frame) continue;
    if (backend_->renderer().SaveScreenshot(request.file.string())) {
      engine::Log::Info("Screenshot of frame " + std::to_string(frame) + ": " +
                        request.file.string());
    } else {
      const std::string failure = "frame " + std::to_string(frame) +
                                  " could not be written to " + request.file.string();
      engine::Log::Error("Screenshot of " + failure);
      // Kept until Finish, which prints the failures and turns the exit status to 1; the run
      // itself goes on.
      screenshotFailures_.push_back(failure);
    }
  }
}

// Unlike a failed screenshot, a failed label dump is only logged and leaves the exit status alone.
void AppRunner::DumpLabels() {
  const long long frame = engine::Time::frameCount;
  for (const ScreenshotRequest& request : commandLine_.textDumps) {
    if (request.frame != frame) continue;
    if (WriteShownLabels(request.file))
      engine::Log::Info("Labels of frame " + std::to_string(frame) + ": " + request.file.string());
    else
      engine::Log::Error("Labels of frame " + std::to_string(frame) + " could not be written to " +
                         request.file.string());
  }
}

bool AppRunner::Frame(float deltaTime) {
  // The step has not run yet, so the coming frame is one past the counter. Script lines and
  // screenshots therefore use the same numbering.
  const long long frame = engine::Time::frameCount + 1;
  // A request to end does not cut the frame short: the step, the drawing and the dumps still
  // happen, and only the return value changes.
  bool keepGoing = backend_->PumpEvents();
  if (script_ && script_->Apply(frame)) keepGoing = false;
  // A script's focus line stands for the window losing the focus (or being minimised).
  const bool hasFocus = backend_->HasFocus() && (!script_ || script_->focused());
  engine::Application::isFocused = hasFocus;
  pauseWatch_.Update(hasFocus, backend_->IsMinimized());
  if (engine::Input::GetKeyDown("F11") && !backend_->IsHeadless())
    GameSettings::Instance().SetFullscreen(!backend_->IsFullscreen());
  if (int width = 0, height = 0; backend_->WindowedSize(width, height))
    GameSettings::Instance().SetWindowSize(width, height);
  if (bench_) {
    // The scenario counts its own frames (--frames are the measured ones).
    bench_->Step(deltaTime);
    if (bench_->Done()) keepGoing = false;
  } else {
    // The bot acts before the step and observes after it, so it sees what its own action led to
    // within the same frame.
    if (bot_) bot_->Act();
    engine::FrameLoop::Step(deltaTime);
    // Tested after the step, so a limit of 100 still runs and draws frame 100.
    if (commandLine_.frames && engine::Time::frameCount >= *commandLine_.frames) keepGoing = false;
    if (bot_) {
      bot_->Observe();
      if (bot_->Done()) keepGoing = false;
    }
  }
  // An interval of 60 logs frames 60, 120, 180 and so on, each after its step.
  if (commandLine_.digest && engine::Time::frameCount % *commandLine_.digest == 0)
    engine::Log::Info("Battlefield digest " + std::to_string(engine::Time::frameCount) + ": " +
                      DigestText(BattlefieldDigest()));
  Draw();
  DumpLabels();
  // The quit request is read last, so one made during this frame's step ends the run now and not a
  // frame later.
  return keepGoing && !QuitRequested();
}

void AppRunner::RunHeadless() {
  const float step = 1.0f / static_cast<float>(commandLine_.fps);
  while (Frame(step)) {
    // A fixed-step run does not race the network: the next frame starts once the answers to
    // this frame's requests are in (each request's own timeout bounds the wait).
    if (!platform::HttpClient::WaitForProcessClient(kMaxNetworkWaitSeconds))
      engine::Log::Error("headless run: a network request is still unanswered after " +
                         std::to_string(static_cast<int>(kMaxNetworkWaitSeconds)) + " s");
  }
}

void AppRunner::RunWindow() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // --fps in a window fixes the engine step (a reproducible run watched live).
  const bool fixedStep = commandLine_.fps != 60 || commandLine_.input || commandLine_.frames;
  const float fixed = 1.0f / static_cast<float>(commandLine_.fps);
  // The first frame has no earlier one to measure from, so it uses the fixed step in either mode.
  float deltaTime = fixed;
  while (Frame(deltaTime)) {
    auto now = Clock::now();
    float real = std::chrono::duration<float>(now - last).count();
    last = now;
    // With a real-time step, a stall of 0.25 s advances the game by only 0.1 s. With a fixed step
    // of 30 frames per second, each frame advances 1/30 s however long it took.
    deltaTime = fixedStep ? fixed : std::min(real, kMaxWindowStep);
    // Without focus the loop idles to spare the processor. The sleep comes after the clock was
    // read, so it counts towards the next frame's real time.
    if (!backend_->HasFocus()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

bool AppRunner::ReportBotRun() {
  // Comes before the record is read, so the printed line and the file both include what it notes.
  bot_->RecordCutOff();
  const RunRecord& record = bot_->record();
  std::cout << "bot " << record.mode << ", seed " << record.seed << ", chapter " << record.chapter
            << ": " << (record.victory ? "victory" : record.ended ? "defeat" : "no end")
            << " at " << record.survivalSeconds << " s, level " << record.level << ", "
            << record.kills << " kills, " << record.coinsEarned << " gold"
            << (record.stall.empty() ? "" : ", stalled: " + record.stall) << "\n";
  if (!commandLine_.runRecord) return true;
  std::ofstream out(*commandLine_.runRecord, std::ios::trunc);
  out << ToJson(record).dump() << "\n";
  // Flushing pushes buffered text out, so a file that could not be opened or written shows up
  // here.
  if (out.flush()) return true;
  std::cerr << "dispeller: cannot write --run-record " << commandLine_.runRecord->string() << "\n";
  return false;
}

// The order matters. Components hear of the quit while the world and devices are still there, and
// the prefs are saved after that, so changes made on quitting are included. The world is then
// cleared before the devices are unset, and the backend that owns them goes last.
void AppRunner::Quit() {
  GameSettings::FullscreenHandler = nullptr;
  engine::World::Get().NotifyApplicationQuit();
  platform::Prefs::Instance().Save();
  engine::World::Get().Clear();
  engine::SetRenderDevice(nullptr);
  engine::SetAudioDevice(nullptr);
  engine::Resources::ClearCache();
  backend_.reset();
}

}  // namespace dispeller
