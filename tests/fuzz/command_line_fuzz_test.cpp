// Damaged command lines: the parser never crashes; it refuses with one message, or gives a
// command line that keeps every promise of its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"

namespace dispeller {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const int kIterations = fuzz::Iterations(4000);

// Inserted whole as stray arguments, because byte damage would seldom spell an option. A new
// option has to be added here by hand to be tried.
const std::vector<std::string> kOptions = {
    "--headless",   "--frames",     "--fps",    "--seed",       "--input", "--log",
    "--screenshot", "--data-dir",   "--assets", "--scene",      "--bench", "--debug",
    "--lang",       "--check-data", "--window", "--fullscreen", "--help",  "-h"};

// Valid command lines over real files; "{dir}" is the test's folder.
std::vector<Args> Seeds(const fs::path& dir) {
  // Input file and assets folder must exist for these lines to be valid; the data folder is never
  // created, since a missing one is accepted. The empty list stands for a start without arguments.
  std::vector<Args> seeds = {
      {"--headless",
       "--frames",
       "120",
       "--fps",
       "30",
       "--seed",
       "7",
       "--input",
       "{dir}/input.jsonl",
       "--log",
       "{dir}/run.log",
       "--screenshot",
       "60:{dir}/shot.png",
       "--data-dir",
       "{dir}/data",
       "--assets",
       "{dir}/assets",
       "--debug",
       "--lang",
       "zh"},
      {"--headless", "--scene", "UI/EngineShowcase", "--frames=10", "--screenshot=5:{dir}/a.png",
       "--screenshot", "6:{dir}/b.png"},
      {"--headless", "--bench", "200", "--frames", "600", "--seed=4294967295"},
      {"--check-data", "--assets={dir}/assets", "--lang=en"},
      {"--window", "540x960", "--fullscreen", "--fps", "1000"},
      {}};
  // Each search starts again from the front of the argument, so the loop ends only if the folder's
  // path does not itself contain "{dir}".
  for (Args& args : seeds)
    for (std::string& arg : args)
      for (size_t at; (at = arg.find("{dir}")) != std::string::npos;)
        arg.replace(at, 5, dir.string());
  return seeds;
}

// Argument-level damage (dropped, repeated, swapped, split, joined, stray options) or byte-level
// damage inside one argument.
Args Mutated(Args args, fuzz::Mutator& mutator) {
  fuzz::Rng& rng = mutator.rng();
  // One to three kinds of damage build on each other, so a later step may hit what an earlier one
  // inserted.
  for (size_t steps = 1 + rng.Below(3); steps > 0; --steps) {
    // Chosen anew in each step, as the list's length changes. For an empty list cases 4 and 6
    // still insert at this index, so it has to be 0 then.
    const size_t at = rng.Below(args.size());
    switch (rng.Below(8)) {
      case 0:
        if (!args.empty()) args[at] = mutator.Mutate(args[at], 2);
        break;
      case 1:
        if (!args.empty()) args.erase(args.begin() + static_cast<long>(at));
        break;
      case 2:
        if (!args.empty()) args.insert(args.begin() + static_cast<long>(at), args[at]);
        break;
      case 3:
        // May pick the same index twice, which leaves the list as it was.
        if (args.size() > 1) std::swap(args[at], args[rng.Below(args.size())]);
        break;
      case 4:
        args.insert(args.begin() + static_cast<long>(at), rng.Pick(kOptions));
        break;
      case 5:  // "--opt=value" split in two, or "--opt value" joined
        if (args.empty()) break;
        // "--frames=10" becomes "--frames" and "10"; "--fps" followed by "30" becomes "--fps=30".
        // The value is copied before resize cuts it off, and only the first "=" splits.
        if (size_t eq = args[at].find('='); eq != std::string::npos) {
          std::string value = args[at].substr(eq + 1);
          args[at].resize(eq);
          args.insert(args.begin() + static_cast<long>(at) + 1, value);
        } else if (at + 1 < args.size()) {
          args[at] += "=" + args[at + 1];
          args.erase(args.begin() + static_cast<long>(at) + 1);
        }
        break;
      case 6:
        args.insert(args.begin() + static_cast<long>(at), rng.OneIn(2) ? "" : mutator.Token());
        break;
      default:
        if (!args.empty()) args[at] += mutator.Token();
        break;
    }
  }
  return args;
}

// The brackets keep empty arguments and spaces visible in a failure's output.
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "] ";
  return text;
}

bool IsResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // Compares whole path parts, so "UI/../x" is refused but a name such as "a..b" is not.
  for (const auto& part : fs::path(path))
    if (part == ".." || part == ".") return false;
  return true;
}

// The promises of an accepted command line.
void ExpectValid(const CommandLine& c) {
  // Most fields are optional, and an absent one passes: the checks bind only what was given.
  EXPECT_TRUE(!c.frames || *c.frames >= 1);
  EXPECT_TRUE(c.fps >= 1 && c.fps <= 1000) << c.fps;
  EXPECT_TRUE(!c.bench || *c.bench >= 1);
  EXPECT_TRUE(!c.lang || *c.lang == "zh" || *c.lang == "en");
  for (const ScreenshotRequest& shot : c.screenshots) {
    EXPECT_GE(shot.frame, 1);
    EXPECT_TRUE(!c.frames || shot.frame <= *c.frames) << "a screenshot after the last frame";
    // A path that ends in a slash has no file name and so nothing to write to.
    EXPECT_FALSE(shot.file.filename().empty());
  }
  EXPECT_TRUE(!c.scene || IsResourcePath(*c.scene)) << c.scene.value_or("");
  // With an error code these calls report trouble as false instead of throwing, which the caller
  // would count as a parser failure.
  std::error_code ec;
  EXPECT_TRUE(!c.input || fs::is_regular_file(*c.input, ec));
  EXPECT_TRUE(!c.assets || fs::is_directory(*c.assets, ec));
  // The folder need not exist yet, but a plain file in its place is refused.
  EXPECT_TRUE(!c.dataDir || !fs::exists(*c.dataDir, ec) || fs::is_directory(*c.dataDir, ec));
  if (c.window) {
    EXPECT_TRUE(c.window->width >= 1 && c.window->width <= 16384) << c.window->width;
    EXPECT_TRUE(c.window->height >= 1 && c.window->height <= 16384) << c.window->height;
  }
  EXPECT_FALSE(c.headless && (c.window || c.fullscreen));
  EXPECT_FALSE(c.scene && c.bench);
  // A data check runs no frames, so options that shape a run exclude it. Assets and language still
  // combine with it, as in the fourth seed.
  EXPECT_FALSE(c.checkData && (c.frames || c.seed || c.input || c.scene || c.bench || c.window));
}

TEST(FuzzCommandLine, DamagedArgumentsAreRefusedWithAMessageOrParsedSoundly) {
  testing_support::TempFolder folder;
  folder.Write("input.jsonl", "{\"frame\":1,\"type\":\"quit\"}\n");
  fs::create_directory(folder / "assets");
  const std::vector<Args> seeds = Seeds(folder.Path());
  fuzz::Mutator mutator(0xC0FFEE11, {"--", "-", "=", ":", "x", "X", "0", "30:", ":shot.png",
                                     folder.Path().string(), "/", "..", "UI/", "\\", "zh"});
  int accepted = 0;
  for (int i = 0; i < kIterations; ++i) {
    // Takes the seeds in turn, so each gets an equal share of the damage.
    const Args args = Mutated(seeds[static_cast<size_t>(i) % seeds.size()], mutator);
    try {
      CommandLineResult result = ParseCommandLine(args);
      // An exact match at any position counts, even where the word stands as another option's
      // value or beside a broken argument.
      const bool asksForHelp = std::find(args.begin(), args.end(), "--help") != args.end() ||
                               std::find(args.begin(), args.end(), "-h") != args.end();
      if (const auto* error = std::get_if<CommandLineError>(&result)) {
        EXPECT_FALSE(asksForHelp) << "--help always wins";
        EXPECT_FALSE(error->message.empty());
      } else {
        ++accepted;
        const CommandLine& parsed = std::get<CommandLine>(result);
        EXPECT_EQ(parsed.help, asksForHelp);
        // With help requested the other fields carry no promise, so they are not checked.
        if (!parsed.help) ExpectValid(parsed);
      }

      // The program's own entry (argc, argv) reads the same; real arguments hold no NUL byte.
      if (std::none_of(args.begin(), args.end(), [](const std::string& arg) {
            return arg.find('\0') != std::string::npos;
          })) {
        // The first entry is the program's name, which is not an argument. The other pointers
        // borrow from args, which stays unchanged until the iteration ends.
        std::vector<const char*> argv{"dispeller"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        CommandLineResult viaArgv = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // Equal indexes mean that both readings were refused or both accepted.
        EXPECT_EQ(viaArgv.index(), result.index());
        const auto* error = std::get_if<CommandLineError>(&result);
        const auto* argvError = std::get_if<CommandLineError>(&viaArgv);
        if (error && argvError) {
          EXPECT_EQ(argvError->message, error->message);
        }
      }
    } catch (const std::exception& e) {
      // An exception is a failure of its own: refusals have to come back as an error value.
      ADD_FAILURE() << "threw: " << e.what();
    }
    if (fuzz::StopAtFailure(i, Joined(args))) break;
  }
  // Guards against a run that proves nothing: some lines must survive the damage and some must be
  // refused.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kIterations);
}

}  // namespace
}  // namespace dispeller
