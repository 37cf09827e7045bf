#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/device_info.h"

namespace dispeller {

/// `--screenshot FRAME:FILE`: render frame FRAME (the first frame is 1) to the PNG file FILE.
struct ScreenshotRequest {
  long long frame = 0;
  std::filesystem::path file;
};

/// `--window WxH`: the window's size in screen pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
};

/// Everything the command line can ask for, validated. Options not given keep the values below;
/// an empty optional means "not given", and the program picks its default.
struct CommandLine {
  bool headless = false;
  std::optional<long long> frames;  // >= 1
  int fps = 60;                     // 1..1000; engine time advances 1/fps s per frame
  std::optional<uint32_t> seed;
  std::optional<std::filesystem::path> input;  // an existing readable file
  std::optional<std::filesystem::path> log;    // in an existing folder
  std::vector<ScreenshotRequest> screenshots;  // in the order given
  /// `--texts FRAME:FILE`: the labels shown at the end of frame FRAME, written as JSON lines.
  std::vector<ScreenshotRequest> textDumps;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assets;  // an existing folder
  std::optional<std::string> scene;             // a resource path such as "UI/EngineShowcase"
  std::optional<int> bench;                     // >= 1 live monsters
  std::optional<int> digest;                    // >= 1 frames between battlefield digests
  bool debug = false;
  std::optional<std::string> lang;  // "zh" or "en"
  bool checkData = false;
  bool help = false;  // when set, nothing else was parsed
  std::optional<WindowSize> window;
  bool fullscreen = false;
  /// `--bot MODE`: "kite", "idle" or "wander" plays the run through the player's inputs.
  std::optional<std::string> bot;
  /// `--bot-ads`: the bot accepts advert rewards instead of declining them.
  bool botAds = false;
  /// `--run-record FILE`: a bot run writes its figures there as JSON when it ends.
  std::optional<std::filesystem::path> runRecord;
  /// `--simulate N`: N headless bot runs in separate processes, then their figures.
  std::optional<int> simulate;
  /// `--chapter C`, `--enchance L`: the profile every simulated run starts from.
  std::optional<int> chapter;
  std::optional<int> enchance;
  /// `--report FILE`, `--summary FILE`: the simulation's HTML page and JSON figures.
  std::optional<std::filesystem::path> report;
  std::optional<std::filesystem::path> summary;
};

/// Why the command line was refused: one line naming the option and the problem.
struct CommandLineError {
  std::string message;
};

using CommandLineResult = std::variant<CommandLine, CommandLineError>;

/// Parses and validates the arguments (argv[0] is the program and is skipped). Options are
/// written `--opt value` or `--opt=value`; `--screenshot` may repeat, other options may not.
/// Files and folders named by options are checked here too, so a run never starts with an
/// unusable one. Never exits or prints; the caller reports the error with UsageText's hint.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
/// The same for the arguments without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

/// The text `--help` prints.
std::string UsageText();

/// The device settings the command line gives (`--data-dir`, `--lang`, `--debug`).
platform::DeviceSettings DeviceSettingsFrom(const CommandLine& commandLine);

}  // namespace dispeller
