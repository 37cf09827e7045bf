/*
 * Turns the program's arguments into a filled `CommandLine` or one error message.
 * `ParseCommandLine` looks each name up in the table of `Options`, whose entry checks the value
 * and stores it, and notes the name in a set of given options. Once all arguments are read,
 * `CheckCombinations` uses that set and the stored values to refuse options that conflict or
 * depend on one another, so the order of the options does not matter there. Parsing stops at the
 * first error, and a failing check returns its text up to the caller instead of throwing.
 */
#include "app/command_line.h"

#include "app/bench_runner.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace dispeller {
namespace {

namespace fs = std::filesystem;
using Error = std::optional<std::string>;
// Stands for "no upper bound" as well as being the largest value: `ParseRanged` words its messages
// differently when it gets this as `max`, and `Digits` returns it for numbers that do not fit.
constexpr long long kNoLimit = std::numeric_limits<long long>::max();

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number within [min, max], written in plain decimal (no sign for positives, no spaces).
std::variant<long long, std::string> ParseRanged(std::string_view what, std::string_view text,
                                                 long long min, long long max) {
  long long value = 0;
  // `from_chars` skips no blanks and takes no plus sign, so " 5" and "+5" are refused as not whole
  // numbers, while "-5" parses and is left to the range check.
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops after the digits even when the number does not fit, so this also refuses
  // trailing characters after a long number.
  if (status == std::errc::invalid_argument || end != text.data() + text.size())
    return std::string(what) + ": " + Quoted(text) + " is not a whole number";
  // Without an upper bound, "must be at least 1" would be a puzzling answer to
  // 99999999999999999999. A number too far below zero still gets the range message, since there
  // the lower bound is what it breaks.
  if (status == std::errc::result_out_of_range && max == kNoLimit && !text.starts_with('-'))
    return std::string(what) + ": " + Quoted(text) + " is too large";
  // The status counts besides the value: on overflow `from_chars` leaves `value` at 0, so a
  // `--seed` of 99999999999999999999 would otherwise pass as 0, which lies within its range.
  if (status != std::errc{} || value < min || value > max) {
    std::string range = max == kNoLimit
                            ? "at least " + std::to_string(min)
                            : "between " + std::to_string(min) + " and " + std::to_string(max);
    return std::string(what) + " must be " + range + " (got " + std::string(text) + ")";
  }
  return value;
}

// A file the program will read: it must exist, be a file and open for reading.
Error CheckReadableFile(std::string_view option, const fs::path& file) {
  // The `error_code` overloads keep file system errors from throwing. A path that cannot be
  // examined makes `exists` return false and is reported as missing.
  std::error_code ec;
  if (!fs::exists(file, ec))
    return std::string(option) + ": " + Quoted(file.string()) + " does not exist";
  // A folder would fail the regular-file test below too; asking first gives the clearer message.
  if (fs::is_directory(file, ec))
    return std::string(option) + ": " + Quoted(file.string()) + " is a folder, not a file";
  // A pipe would block the start and a device could stream without end.
  if (!fs::is_regular_file(file, ec))
    return std::string(option) + ": " + Quoted(file.string()) + " is not a regular file";
  // Opened only to learn whether reading is permitted; nothing is read, and the stream closes on
  // return.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string(option) + ": cannot read " + Quoted(file.string());
  return std::nullopt;
}

// A file the program will write: its folder must exist and the name must not be a folder.
Error CheckWritablePlace(std::string_view option, const fs::path& file) {
  std::error_code ec;
  // The name is empty for a path that ends in a slash, such as "out/", even when no such folder
  // exists. An existing file passes, and nothing is created or opened here.
  if (file.filename().empty() || fs::is_directory(file, ec))
    return std::string(option) + ": " + Quoted(file.string()) + " is a folder, not a file name";
  // A bare name such as "out.png" has an empty parent, meaning the current folder, so there is no
  // folder to look for.
  fs::path folder = file.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return std::string(option) + ": the folder " + Quoted(folder.string()) + " does not exist";
  return std::nullopt;
}

// Resource paths are relative and stay inside the resource root.
bool IsResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
    return false;
  // Compares whole path parts, so "UI/a..b" is accepted while "UI/../b" and "UI/./b" are refused.
  for (const auto& part : fs::path(path)) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

// One row of the option table. `takesValue` tells the parser whether to fetch a value, and `apply`
// gets an empty view when it is false. `apply` returns the error text, or nothing once the value
// is stored.
struct Option {
  bool takesValue;
  std::function<Error(CommandLine&, std::string_view)> apply;
};

// Runs `store` only after the range check, so callers that narrow the number to a smaller type
// rely on `min` and `max` to keep it within that type. `store` is called before this returns,
// which lets the callers' lambdas capture by reference.
Error SetRanged(std::string_view name, std::string_view text, long long min, long long max,
                const std::function<void(long long)>& store) {
  auto parsed = ParseRanged(name, text, min, max);
  if (auto* error = std::get_if<std::string>(&parsed)) return *error;
  store(std::get<long long>(parsed));
  return std::nullopt;
}

// FRAME:FILE of --screenshot and --texts.
Error ApplyFrameFile(std::vector<ScreenshotRequest>& to, const std::string& option,
                     const char* example, std::string_view value) {
  // Splits at the first colon, so the file name may contain more of them: "30:a:b.png" means frame
  // 30 and the file "a:b.png". A missing frame or file is refused along with a missing colon.
  size_t colon = value.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size())
    return option + ": expected FRAME:FILE such as " + example + ", got " + Quoted(value);
  // Frames count from 1, so "0:out.png" fails with "--screenshot frame must be at least 1 (got
  // 0)".
  auto frame = ParseRanged(option + " frame", value.substr(0, colon), 1, kNoLimit);
  if (auto* error = std::get_if<std::string>(&frame)) return *error;
  fs::path file(std::string(value.substr(colon + 1)));
  if (auto error = CheckWritablePlace(option, file)) return error;
  // Appends rather than replaces, which is what makes these two options repeatable; requests stay
  // in the order given.
  to.push_back({std::get<long long>(frame), file});
  return std::nullopt;
}

Error ApplyScreenshot(CommandLine& c, std::string_view value) {
  return ApplyFrameFile(c.screenshots, "--screenshot", "30:out.png", value);
}

Error ApplyTexts(CommandLine& c, std::string_view value) {
  return ApplyFrameFile(c.textDumps, "--texts", "30:labels.jsonl", value);
}

// Plain decimal digits; a number too large for the type reads as the largest value.
std::optional<long long> Digits(std::string_view text) {
  // Refusing everything but digits here, signs included, leaves overflow as the only way the
  // conversion below can fail.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  long long value = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Saturating instead of failing lets the caller tell "too large" from "not a number" and answer
  // with its range message.
  return status == std::errc::result_out_of_range ? kNoLimit : value;
}

Error ApplyWindow(CommandLine& c, std::string_view value) {
  // Splits at the first x of either case. In "540x960x2" the height part is "960x2", which
  // `Digits` refuses, so the format message appears; without an x both sizes stay empty and lead
  // to the same message.
  size_t x = value.find_first_of("xX");
  std::optional<long long> width, height;
  if (x != std::string_view::npos) {
    width = Digits(value.substr(0, x));
    height = Digits(value.substr(x + 1));
  }
  if (!width || !height)
    return "--window: expected WIDTHxHEIGHT such as 540x960, got " + Quoted(value);
  constexpr long long kMax = 16384;
  // A width of 99999999999999999999 arrives here as the largest value and is refused by the upper
  // bound. That bound also guarantees that both numbers fit the `int` casts below.
  if (*width < 1 || *width > kMax || *height < 1 || *height > kMax)
    return "--window: width and height must be between 1 and " + std::to_string(kMax) + " (got " +
           std::string(value) + ")";
  c.window = WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
  return std::nullopt;
}

// The table of all options except `--help` and `-h`, which `ParseCommandLine` handles before any
// lookup. Built on the first call and kept for later ones; `std::less<>` allows a search by
// `string_view` without making a string. A new option needs a row here, its text in `UsageText`
// and, if it conflicts with others, its name in the combination checks.
const std::map<std::string, Option, std::less<>>& Options() {
  static const std::map<std::string, Option, std::less<>> options = {
      {"--headless",
       {false,
        [](CommandLine& c, std::string_view) -> Error {
          c.headless = true;
          return {};
        }}},
      {"--debug",
       {false,
        [](CommandLine& c, std::string_view) -> Error {
          c.debug = true;
          return {};
        }}},
      {"--check-data",
       {false,
        [](CommandLine& c, std::string_view) -> Error {
          c.checkData = true;
          return {};
        }}},
      {"--fullscreen",
       {false,
        [](CommandLine& c, std::string_view) -> Error {
          c.fullscreen = true;
          return {};
        }}},
      {"--frames",
       {true,
        [](CommandLine& c, std::string_view v) {
          return SetRanged("--frames", v, 1, kNoLimit, [&](long long n) { c.frames = n; });
        }}},
      {"--fps",
       {true,
        [](CommandLine& c, std::string_view v) {
          // The help text states this range as well, so the two must change together.
          return SetRanged("--fps", v, 1, 1000, [&](long long n) { c.fps = static_cast<int>(n); });
        }}},
      {"--seed",
       {true,
        [](CommandLine& c, std::string_view v) {
          // The upper bound is the largest `uint32_t`, so the cast keeps each accepted seed
          // unchanged; 0 is a valid seed.
          return SetRanged("--seed", v, 0, std::numeric_limits<uint32_t>::max(),
                           [&](long long n) { c.seed = static_cast<uint32_t>(n); });
        }}},
      {"--bench",
       {true,
        [](CommandLine& c, std::string_view v) {
          // The bound follows the benchmark's own constant, but the help text spells it out as a
          // number, so a change of the constant needs a change there.
          return SetRanged("--bench", v, 1, BenchRunner::kMaxMonsters,
                           [&](long long n) { c.bench = static_cast<int>(n); });
        }}},
      {"--digest",
       {true,
        [](CommandLine& c, std::string_view v) {
          return SetRanged("--digest", v, 1, std::numeric_limits<int>::max(),
                           [&](long long n) { c.digest = static_cast<int>(n); });
        }}},
      {"--input",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          // The braces matter: with parentheses this line would declare a function with a
          // parameter `v` instead of a path.
          fs::path file{std::string(v)};
          if (auto error = CheckReadableFile("--input", file)) return error;
          c.input = file;
          return {};
        }}},
      {"--log",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path file{std::string(v)};
          if (auto error = CheckWritablePlace("--log", file)) return error;
          c.log = file;
          return {};
        }}},
      {"--screenshot", {true, ApplyScreenshot}},
      {"--texts", {true, ApplyTexts}},
      {"--data-dir",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path folder{std::string(v)};
          std::error_code ec;
          // A folder that does not exist yet is accepted; only something else in its place is an
          // error. `--assets` below is stricter and needs an existing folder.
          if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
            return "--data-dir: " + Quoted(v) + " exists but is not a folder";
          c.dataDir = folder;
          return {};
        }}},
      {"--assets",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path folder{std::string(v)};
          std::error_code ec;
          // The second look at the path only picks the wording: present but no folder, or not
          // there at all.
          if (!fs::is_directory(folder, ec))
            return "--assets: " + Quoted(v) +
                   (fs::exists(folder, ec) ? " is not a folder" : " does not exist");
          c.assets = folder;
          return {};
        }}},
      {"--scene",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          // Checks the form of the path only; whether such a resource exists is not found out
          // here.
          if (!IsResourcePath(v))
            return "--scene: " + Quoted(v) +
                   " is not a resource path (expected something like UI/EngineShowcase)";
          c.scene = std::string(v);
          return {};
        }}},
      {"--lang",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          // The comparison is exact, so "EN" or "en_US" is refused.
          if (v != "zh" && v != "en") return "--lang must be zh or en (got " + Quoted(v) + ")";
          c.lang = std::string(v);
          return {};
        }}},
      {"--window", {true, ApplyWindow}},
      {"--bot",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          // The set of modes is fixed here and repeated in the help text; a new mode has to be
          // added to both.
          if (v != "kite" && v != "idle" && v != "wander")
            return "--bot must be kite, idle or wander (got " + Quoted(v) + ")";
          c.bot = std::string(v);
          return {};
        }}},
      {"--bot-ads",
       {false,
        [](CommandLine& c, std::string_view) -> Error {
          // Taken without question at this point, since `--bot` may still follow;
          // `CheckBotCombinations` later refuses it when neither `--bot` nor `--simulate` was
          // given.
          c.botAds = true;
          return {};
        }}},
      {"--run-record",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path file{std::string(v)};
          if (auto error = CheckWritablePlace("--run-record", file)) return error;
          c.runRecord = file;
          return {};
        }}},
      {"--simulate",
       {true,
        [](CommandLine& c, std::string_view v) {
          return SetRanged("--simulate", v, 1, 100000,
                           [&](long long n) { c.simulate = static_cast<int>(n); });
        }}},
      {"--chapter",
       {true,
        [](CommandLine& c, std::string_view v) {
          return SetRanged("--chapter", v, 1, 1000,
                           [&](long long n) { c.chapter = static_cast<int>(n); });
        }}},
      {"--enchance",
       {true,
        [](CommandLine& c, std::string_view v) {
          // Unlike the counts around it, this level may be 0.
          return SetRanged("--enchance", v, 0, 1000,
                           [&](long long n) { c.enchance = static_cast<int>(n); });
        }}},
      {"--report",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path file{std::string(v)};
          if (auto error = CheckWritablePlace("--report", file)) return error;
          c.report = file;
          return {};
        }}},
      {"--summary",
       {true,
        [](CommandLine& c, std::string_view v) -> Error {
          fs::path file{std::string(v)};
          if (auto error = CheckWritablePlace("--summary", file)) return error;
          c.summary = file;
          return {};
        }}},
  };
  return options;
}

// The bot plays alone; a simulation starts its own runs, each in a scratch data folder, so it
// takes none of the options that shape one run's input or files.
Error CheckBotCombinations(const CommandLine& c, const std::set<std::string, std::less<>>& given) {
  // Three cases in turn: a simulation, a run without a bot and a single bot run. Each returns
  // before the next, so the checks further down can rely on the earlier cases being ruled out.
  if (c.simulate) {
    for (const char* name : {"--frames", "--input", "--screenshot", "--texts", "--scene", "--bench", "--log",
                             "--data-dir", "--window", "--fullscreen", "--run-record",
                             "--check-data", "--debug"})
      if (given.contains(name))
        return std::string("--simulate starts its own headless runs; it cannot be used with ") +
               name;
    // Leaves before the checks for a missing `--bot`, so `--simulate` works without one.
    return std::nullopt;
  }
  // Reached only without `--simulate`, so the mere presence of one of these names is the error.
  for (const char* name : {"--chapter", "--enchance", "--report", "--summary"})
    if (given.contains(name)) return std::string(name) + " needs --simulate";
  if (!c.bot) {
    for (const char* name : {"--bot-ads", "--run-record"})
      if (given.contains(name)) return std::string(name) + " needs --bot or --simulate";
    return std::nullopt;
  }
  // The pair of `--bot` and `--check-data` is caught here because the list for `--check-data` in
  // `CheckCombinations` does not name `--bot`.
  for (const char* name : {"--input", "--scene", "--bench", "--check-data"})
    if (given.contains(name)) return std::string("--bot cannot be used with ") + name;
  return std::nullopt;
}

// Combinations that cannot mean what they say.
Error CheckCombinations(const CommandLine& c, const std::set<std::string, std::less<>>& given) {
  // The set of given names, not the stored values, decides here, so the message can name the
  // option that was typed.
  if (c.headless) {
    for (const char* name : {"--window", "--fullscreen"})
      if (given.contains(name))
        return std::string(name) + " needs a window; it cannot be used with --headless";
  }
  if (c.scene && c.bench) return "--scene and --bench cannot be used together";
  // Options missing from this list, such as `--assets`, `--data-dir`, `--lang` and `--log`, may
  // accompany the data check.
  if (c.checkData) {
    for (const char* name : {"--frames", "--fps", "--seed", "--input", "--screenshot", "--texts",
                             "--scene", "--bench", "--digest", "--window", "--fullscreen"})
      if (given.contains(name))
        return std::string("--check-data checks the data and exits; it cannot be used with ") +
               name;
  }
  // Comes after the window and data checks, so when several rules are broken at once their
  // messages win: `--headless --window 540x960 --simulate 5` complains about the window.
  if (auto error = CheckBotCombinations(c, given)) return error;
  // Needs both options, which may come in either order, so `ApplyFrameFile` could not test it. The
  // last frame itself is allowed: with `--frames 30` a screenshot at 30 passes and one at 31 is
  // refused. Without `--frames` there is no limit to compare with.
  if (c.frames) {
    for (const auto& shot : c.screenshots)
      if (shot.frame > *c.frames)
        return "--screenshot " + std::to_string(shot.frame) + ":" + shot.file.string() +
               " would never be taken: the run stops after --frames " + std::to_string(*c.frames);
    for (const auto& dump : c.textDumps)
      if (dump.frame > *c.frames)
        return "--texts " + std::to_string(dump.frame) + ":" + dump.file.string() +
               " would never be written: the run stops after --frames " +
               std::to_string(*c.frames);
  }
  return std::nullopt;
}

}  // namespace

// Looks for a help request first, anywhere among the arguments, so help wins over errors elsewhere
// on the line and even over a place where a value was expected, as in `--log --help`. The answer
// is then a fresh `CommandLine` with `help` set and nothing else applied. Otherwise it reads the
// arguments from left to right, applying each option as it comes, and checks the combinations
// last.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") {
      CommandLine help;
      help.help = true;
      return help;
    }

  CommandLine result;
  std::set<std::string, std::less<>> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Plain words, the empty string and a lone "-" are refused here. Something like "-x" goes on
    // and ends as an unknown option.
    if (!arg.starts_with("-") || arg == "-")
      return CommandLineError{"unexpected argument " + Quoted(arg) + " (options start with --)"};

    // Only the first equals sign separates, so `--log=a=b` has the value "a=b". With none,
    // `substr` up to `npos` yields the whole argument as the name.
    size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    auto it = Options().find(name);
    if (it == Options().end()) return CommandLineError{"unknown option " + std::string(name)};
    const Option& option = it->second;

    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!option.takesValue) return CommandLineError{std::string(name) + " takes no value"};
      value = arg.substr(equals + 1);
      // An empty value is refused in this form just as in the separate one. A value that starts
      // with "--" can be given only in this form.
      if (value.empty()) return CommandLineError{"missing value for " + std::string(name)};
    } else if (option.takesValue) {
      // A following option is not taken as the value: "--frames --seed 3" lacks the frame count.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--") || args[i + 1].empty())
        return CommandLineError{"missing value for " + std::string(name)};
      // Moves `i` on, so the loop does not read the value as an option. A single dash does not
      // stop it: `--seed -5` takes "-5" and gets the range message instead of "missing value".
      value = args[++i];
    }

    // Repeating a flag is harmless, as it sets the same field to true again. A second value would
    // silently replace the first, so it is refused, except for the two options that collect a
    // list.
    if (option.takesValue && name != "--screenshot" && name != "--texts" && given.contains(name))
      return CommandLineError{std::string(name) + " is given more than once"};
    // Stores the bare name, so `--fps 30` and `--fps=30` count as the same option.
    given.emplace(name);
    if (auto error = option.apply(result, value)) return CommandLineError{*error};
  }
  // Has to wait for the end of the loop: only then are all names in `given` and all values in
  // `result`.
  if (auto error = CheckCombinations(result, given)) return CommandLineError{*error};
  return result;
}

// Skips the program name at index 0 and copies the rest into strings. A null `argv` counts as no
// arguments, and a null entry becomes an empty string, which the other overload refuses as an
// unexpected argument or a missing value.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc && argv; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return ParseCommandLine(args);
}

// Written by hand and not derived from `Options`, so names, ranges and defaults here have to
// follow changes made there. The raw string keeps its line breaks and column spacing as typed, and
// starts right after the opening parenthesis so that no blank line comes first.
std::string UsageText() {
  return R"(Usage: dispeller [options]

Plays Dispeller in a window, or with --headless without a window or audio on a fixed frame step.

Run:
  --headless            no window and no audio; deterministic for a given --seed and --input
  --frames N            stop after N frames (N >= 1), quitting the normal way
  --fps F               engine time advances exactly 1/F s per frame (1..1000, default 60)
  --seed S              seed of the game's random source (0..4294967295)
  --input FILE          scripted input, one JSON object per line (a regular file of at most
                        16 MiB)
  --screenshot FRAME:FILE
                        render frame FRAME (>= 1) to the PNG file FILE; may be repeated
  --texts FRAME:FILE    write the labels shown at frame FRAME as JSON lines ("path", "text");
                        may be repeated
  --bench N             benchmark scenario with N live monsters (1..20000); prints the median
                        cost of one frame's logic
  --digest N            every N frames log "Battlefield digest FRAME: HEX", a hash of the hero's
                        position and hit points and of the monsters' count and positions; the
                        same --seed and --input give the same digests
  --scene PATH          open one layout or template by resource path, e.g. UI/EngineShowcase
  --check-data          check the game data and exit
  --bot MODE            play the run through the player's inputs: kite, idle or wander
  --bot-ads             the bot accepts advert rewards (it declines them by default)
  --run-record FILE     a bot run writes its figures there as JSON when it ends

Simulation:
  --simulate N          N headless bot runs (seeds S, S+1, ...) over the machine's cores, then
                        a table of their figures; with --bot MODE (default kite), --seed S
                        (default 1), --bot-ads, --assets, --fps
  --chapter C           the chapter every simulated run plays (default 1)
  --enchance L          every simulated run starts with all enhancements at level L (at most
                        each one's maximum)
  --report FILE         also write an HTML page with charts of the figures
  --summary FILE        also write the figures as JSON

Files:
  --log FILE            write every log line as FRAME<TAB>LEVEL<TAB>TEXT
  --data-dir DIR        persistent data folder (save file, preferences, analytics outbox);
                        default $XDG_DATA_HOME/dispeller, else ~/.local/share/dispeller
  --assets DIR          resource root (an existing folder; default: the built assets)

Device:
  --debug               development-build behaviour: test keys, debug overlay, debug menu
  --lang zh|en          the system language (default: from the locale, the first set of
                        LC_ALL, LC_MESSAGES, LANG); the screens and the services' tips
                        show it unless the settings chose a language

Window (not with --headless):
  --window WxH          window size in pixels (default 540x960)
  --fullscreen          start in fullscreen (F11 toggles)

  --help, -h            show this text

--frames, --fps, --seed, --input, --screenshot and --bench work in a window run as well.
Options take their value as "--opt value" or "--opt=value".
)";
}

// Carries over only the settings about the device. The data folder and language are replaced just
// when they were given, so otherwise the defaults of `DeviceSettings` stay; `developmentBuild` is
// set either way.
platform::DeviceSettings DeviceSettingsFrom(const CommandLine& commandLine) {
  platform::DeviceSettings settings;
  if (commandLine.dataDir) settings.dataDir = *commandLine.dataDir;
  if (commandLine.lang) settings.languageCode = *commandLine.lang;
  settings.developmentBuild = commandLine.debug;
  return settings;
}

}  // namespace dispeller
