/*
 * Pins down how program arguments become a `CommandLine` or a `CommandLineError`, down to the
 * wording of the refusals. The fixture gives each test a temporary folder with one file and one
 * subfolder, and `Expand` puts that folder's path into the arguments before they are parsed. Tests
 * of accepted input go through `Parsed`, which throws on a refusal, while the table of bad
 * arguments looks at the error itself. The last tests cover the argc/argv form, the usage text and
 * the device settings derived from a parsed command line.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/device/temp_folder.h"

using dispeller::CommandLine;
using dispeller::CommandLineError;
using dispeller::ParseCommandLine;
using testing_support::TempFolder;

namespace {

// Files and folders the options can point at; "{dir}" in an argument becomes the folder's path.
class CommandLineTest : public ::testing::Test {
 protected:
  // The table of bad arguments relies on exactly these two entries: `input.jsonl` stands in where
  // a folder is wanted, `assets` where a file is wanted. Names such as `absent` and `nowhere` must
  // stay uncreated, since their cases expect a missing path.
  CommandLineTest() {
    folder.Write("input.jsonl", R"({"frame":1,"type":"quit"})"
                                "\n");
    std::filesystem::create_directory(folder / "assets");
  }

  // Works on its own copy, so the caller's table keeps the placeholder. The inner loop searches
  // again after each replacement until no placeholder is left; 5 is the length of "{dir}". With
  // the folder at /tmp/x, "30:{dir}/a.png" becomes "30:/tmp/x/a.png".
  std::vector<std::string> Expand(std::vector<std::string> args) const {
    for (auto& arg : args)
      for (size_t at; (at = arg.find("{dir}")) != std::string::npos;)
        arg.replace(at, 5, folder.Path().string());
    return args;
  }

  // Throws instead of asserting, because GoogleTest's fatal assertions cannot be used in a
  // function that returns a value. The uncaught exception fails the test and carries the parser's
  // message, so callers can use the result without checking it.
  CommandLine Parsed(std::vector<std::string> args) const {
    auto result = ParseCommandLine(Expand(std::move(args)));
    if (auto* error = std::get_if<CommandLineError>(&result))
      throw std::runtime_error("unexpected error: " + error->message);
    return std::get<CommandLine>(result);
  }

  // GoogleTest builds a new fixture for each test, so what one test leaves in the folder is not
  // seen by the next.
  TempFolder folder;
};

// One refused command line. The message is a fragment because the full text can hold the temporary
// folder's path; some arguments therefore appear twice in the table, once for the text before the
// path and once for the text after it.
struct BadArguments {
  std::vector<std::string> args;
  std::string message;  // a fragment of the expected error
};

}  // namespace

TEST_F(CommandLineTest, RefusesBadArgumentsWithAClearMessage) {
  // Several rows fix which complaint wins. A value with trailing letters is "not a whole number"
  // even when its digits would overflow, and a hugely negative one is reported as below the
  // minimum, not as too large. "-3" is taken as a value of --frames, but "--headless" in the same
  // place means the value is missing. An option with a value may not be repeated, even with the
  // same value.
  const BadArguments cases[] = {
      {{"--no-such-option"}, "unknown option --no-such-option"},
      {{"--x=1"}, "unknown option --x"},
      {{"-v"}, "unknown option -v"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--headless", "-"}, "unexpected argument \"-\""},
      {{"--frames"}, "missing value for --frames"},
      {{"--frames", "--headless"}, "missing value for --frames"},
      {{"--frames="}, "missing value for --frames"},
      {{"--input", ""}, "missing value for --input"},
      {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number"},
      {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number"},
      {{"--frames", "+5"}, "--frames: \"+5\" is not a whole number"},
      {{"--frames", " 5"}, "is not a whole number"},
      {{"--frames", "1.5"}, "is not a whole number"},
      {{"--frames", "0"}, "--frames must be at least 1 (got 0)"},
      {{"--frames", "-3"}, "--frames must be at least 1 (got -3)"},
      {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\" is too large"},
      {{"--frames", "99999999999999999999x"}, "is not a whole number"},
      {{"--frames", "-99999999999999999999"}, "--frames must be at least 1"},
      {{"--fps", "0"}, "--fps must be between 1 and 1000 (got 0)"},
      {{"--fps", "1001"}, "--fps must be between 1 and 1000 (got 1001)"},
      {{"--fps", "sixty"}, "--fps: \"sixty\" is not a whole number"},
      {{"--seed", "-1"}, "--seed must be between 0 and 4294967295 (got -1)"},
      {{"--seed", "4294967296"}, "--seed must be between 0 and 4294967295"},
      {{"--seed", "0x10"}, "--seed: \"0x10\" is not a whole number"},
      {{"--bench", "0"}, "--bench must be between 1 and"},
      {{"--digest", "0"}, "--digest must be between 1 and"},
      {{"--screenshot", "30"}, "--screenshot: expected FRAME:FILE"},
      {{"--screenshot", ":out.png"}, "--screenshot: expected FRAME:FILE"},
      {{"--screenshot", "30:"}, "--screenshot: expected FRAME:FILE"},
      {{"--screenshot", "0:out.png"}, "--screenshot frame must be at least 1 (got 0)"},
      {{"--screenshot", "x:out.png"}, "--screenshot frame: \"x\" is not a whole number"},
      {{"--screenshot", "3:{dir}/nowhere/out.png"}, "does not exist"},
      {{"--screenshot", "3:{dir}"}, "is a folder, not a file name"},
      {{"--lang", "fr"}, "--lang must be zh or en (got \"fr\")"},
      {{"--lang", "zh_CN"}, "--lang must be zh or en"},
      {{"--input", "{dir}/absent.jsonl"}, "--input: \"" /* path follows */},
      {{"--input", "{dir}/absent.jsonl"}, "does not exist"},
      {{"--input", "{dir}/assets"}, "is a folder, not a file"},
      {{"--log", "{dir}/nowhere/out.log"}, "--log: the folder"},
      {{"--log", "{dir}/assets"}, "is a folder, not a file name"},
      {{"--assets", "{dir}/absent"}, "--assets: \"" /* path follows */},
      {{"--assets", "{dir}/absent"}, "does not exist"},
      {{"--assets", "{dir}/input.jsonl"}, "is not a folder"},
      {{"--data-dir", "{dir}/input.jsonl"}, "--data-dir: "},
      {{"--data-dir", "{dir}/input.jsonl"}, "exists but is not a folder"},
      {{"--scene", "../etc/passwd"}, "--scene: \"../etc/passwd\" is not a resource path"},
      {{"--scene", "/UI/MainView"}, "is not a resource path"},
      {{"--scene", "UI/../../x"}, "is not a resource path"},
      {{"--window", "540"}, "--window: expected WIDTHxHEIGHT"},
      {{"--window", "540x"}, "--window: expected WIDTHxHEIGHT"},
      {{"--window", "ax960"}, "--window: expected WIDTHxHEIGHT"},
      {{"--window", "0x960"}, "--window: width and height must be between 1 and 16384"},
      {{"--window", "540x99999"}, "--window: width and height must be between 1 and 16384"},
      {{"--debug=yes"}, "--debug takes no value"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--frames", "5", "--frames=6"}, "--frames is given more than once"},
      {{"--seed", "1", "--seed", "1"}, "--seed is given more than once"},
      {{"--headless", "--window", "540x960"}, "--window needs a window"},
      {{"--fullscreen", "--headless"}, "--fullscreen needs a window"},
      {{"--scene", "UI/MainView", "--bench", "10"}, "--scene and --bench cannot be used together"},
      {{"--check-data", "--frames", "3"}, "--check-data checks the data and exits"},
      {{"--check-data", "--scene", "UI/MainView"}, "cannot be used with --scene"},
      {{"--frames", "20", "--screenshot", "30:out.png"},
       "--screenshot 30:out.png would never be taken: the run stops after --frames 20"},
      {{"--bot", "fast"}, "--bot must be kite, idle or wander (got \"fast\")"},
      {{"--bot", "kite", "--input", "{dir}/input.jsonl"}, "--bot cannot be used with --input"},
      {{"--bot-ads"}, "--bot-ads needs --bot or --simulate"},
      {{"--run-record", "{dir}/r.json"}, "--run-record needs --bot or --simulate"},
      {{"--chapter", "3"}, "--chapter needs --simulate"},
      {{"--bot", "kite", "--enchance", "2"}, "--enchance needs --simulate"},
      {{"--summary", "{dir}/s.json"}, "--summary needs --simulate"},
      {{"--simulate", "0"}, "--simulate must be between 1 and"},
      {{"--simulate", "2", "--chapter", "0"}, "--chapter must be between 1 and"},
      {{"--simulate", "2", "--data-dir", "{dir}"}, "cannot be used with --data-dir"},
      {{"--simulate", "2", "--frames", "9"}, "cannot be used with --frames"},
      {{"--simulate", "2", "--report", "{dir}/nowhere/r.html"}, "--report: the folder"},
      {{"--frames", "20", "--texts", "30:labels.jsonl"},
       "--texts 30:labels.jsonl would never be written: the run stops after --frames 20"},
      {{"--texts", "labels.jsonl"}, "--texts: expected FRAME:FILE"},
  };
  for (const auto& c : cases) {
    // A row that is accepted stops the test at the fatal assertion below, while a wrong message is
    // reported and the remaining rows still run.
    auto result = ParseCommandLine(Expand(c.args));
    // The arguments are joined unexpanded, so a failure shows the row as it is written in the
    // table.
    std::string joined;
    for (const auto& arg : c.args) joined += arg + " ";
    // `get_if` gives null when the result holds a `CommandLine`, which here means the bad
    // arguments were accepted.
    auto* error = std::get_if<CommandLineError>(&result);
    ASSERT_NE(error, nullptr) << "accepted: " << joined;
    EXPECT_NE(error->message.find(c.message), std::string::npos)
        << joined << "\n  message: " << error->message << "\n  expected: " << c.message;
  }
}

TEST_F(CommandLineTest, DefaultsWhenNothingIsGiven) {
  CommandLine c = Parsed({});
  EXPECT_FALSE(c.headless);
  // Being left out is a state of its own for the frame limit and the seed, whereas the frame rate
  // falls back to 60.
  EXPECT_FALSE(c.frames);
  EXPECT_EQ(c.fps, 60);
  EXPECT_FALSE(c.seed);
  EXPECT_TRUE(c.screenshots.empty());
  EXPECT_FALSE(c.debug || c.checkData || c.help || c.fullscreen);
  EXPECT_FALSE(c.input || c.log || c.dataDir || c.assets || c.scene || c.bench || c.lang ||
               c.window);
}

// The same options are given once with the value as a separate argument and once joined by "=",
// and both must parse alike. --scene and the window options are left to the next test, because
// --scene is refused together with --bench, and --window and --fullscreen together with
// --headless.
TEST_F(CommandLineTest, EveryOptionInBothSpellings) {
  const std::vector<std::vector<std::string>> spellings = {
      {"--headless",
       "--frames",
       "40",
       "--fps",
       "30",
       "--seed",
       "4294967295",
       "--input",
       "{dir}/input.jsonl",
       "--log",
       "{dir}/out.log",
       "--screenshot",
       "30:{dir}/a.png",
       "--screenshot",
       "10:{dir}/b:c.png",
       "--data-dir",
       "{dir}/data",
       "--assets",
       "{dir}/assets",
       "--bench",
       "500",
       "--debug",
       "--lang",
       "zh"},
      {"--headless", "--frames=40", "--fps=30", "--seed=4294967295", "--input={dir}/input.jsonl",
       "--log={dir}/out.log", "--screenshot=30:{dir}/a.png", "--screenshot=10:{dir}/b:c.png",
       "--data-dir={dir}/data", "--assets={dir}/assets", "--bench=500", "--debug", "--lang=zh"},
  };
  for (const auto& args : spellings) {
    CommandLine c = Parsed(args);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 40);
    EXPECT_EQ(c.fps, 30);
    // This is the largest seed allowed; the table of bad arguments refuses the next number,
    // 4294967296.
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(c.input, folder / "input.jsonl");
    EXPECT_EQ(c.log, folder / "out.log");
    // Fatal, because the lines below index into the list. The screenshots keep the order in which
    // they were given, frame 30 before frame 10, and are not sorted by frame. Both lie within the
    // 40 frames of the run; a later one would be refused.
    ASSERT_EQ(c.screenshots.size(), 2u);
    EXPECT_EQ(c.screenshots[0].frame, 30);
    EXPECT_EQ(c.screenshots[0].file, folder / "a.png");
    EXPECT_EQ(c.screenshots[1].frame, 10);
    EXPECT_EQ(c.screenshots[1].file, folder / "b:c.png") << "only the first colon splits";
    EXPECT_EQ(c.dataDir, folder / "data") << "a missing data folder is fine; it gets created";
    EXPECT_EQ(c.assets, folder / "assets");
    EXPECT_EQ(c.bench, 500);
    EXPECT_TRUE(c.debug);
    EXPECT_EQ(c.lang, "zh");
  }
}

TEST_F(CommandLineTest, WindowSceneAndCheckDataRuns) {
  // Covers two edges: a capital X separates width and height as well, and a screenshot at frame 5
  // of a 5-frame run is accepted because that frame is still played.
  CommandLine window = Parsed({"--window", "720X1280", "--fullscreen", "--scene",
                               "UI/EngineShowcase", "--frames", "5", "--screenshot", "5:s.png"});
  // Fatal, because the size is read through `window` on the next lines.
  ASSERT_TRUE(window.window);
  EXPECT_EQ(window.window->width, 720);
  EXPECT_EQ(window.window->height, 1280);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_EQ(window.scene, "UI/EngineShowcase");

  // A data check may be combined with --headless, --assets, --log and --lang, while the table of
  // bad arguments refuses it with --frames or --scene.
  CommandLine check = Parsed({"--headless", "--check-data", "--assets", "{dir}/assets", "--log",
                              "{dir}/check.log", "--lang", "en"});
  EXPECT_TRUE(check.checkData);
  EXPECT_EQ(check.lang, "en");

  // Flags without a value may be repeated, unlike options that take one. Seed 0 is the lower bound
  // and has to arrive as a given seed, distinct from the default case where none is set.
  CommandLine repeatedFlags = Parsed({"--debug", "--debug", "--seed", "0"});
  EXPECT_TRUE(repeatedFlags.debug);
  EXPECT_EQ(repeatedFlags.seed, 0u);
}

TEST_F(CommandLineTest, HelpWinsOverEverythingElse) {
  for (const char* help : {"--help", "-h"}) {
    // A refusable value stands before the help flag and an unknown option after it, so help has to
    // win in both directions. If either were reported instead, `Parsed` would throw.
    CommandLine c = Parsed({"--frames", "0", help, "--no-such-option"});
    EXPECT_TRUE(c.help) << help;
  }
}

TEST_F(CommandLineTest, ArgvFormSkipsTheProgramName) {
  // The count passed below is 4: it includes the program name, which is skipped, but not the
  // closing null pointer.
  const char* argv[] = {"dispeller", "--headless", "--frames", "5", nullptr};
  auto result = ParseCommandLine(4, argv);
  // Fatal, because `std::get` throws when the result holds the other alternative.
  ASSERT_TRUE(std::holds_alternative<CommandLine>(result));
  EXPECT_EQ(std::get<CommandLine>(result).frames, 5);

  // The option is the last counted argument, so the null pointer after it must not be taken for
  // its value. The message is compared in full here, not as a fragment.
  const char* bad[] = {"dispeller", "--frames", nullptr};
  auto refused = ParseCommandLine(2, bad);
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(refused));
  EXPECT_EQ(std::get<CommandLineError>(refused).message, "missing value for --frames");
}

TEST_F(CommandLineTest, UsageNamesEveryOption) {
  const std::string usage = dispeller::UsageText();
  // Options that take a value are looked up together with their placeholder, so rewording
  // "--frames N" in the usage text fails here too. The search is for a plain substring and says
  // nothing about order or layout.
  for (const char* option :
       {"--headless", "--frames N", "--fps F", "--seed S", "--input FILE", "--log FILE",
        "--screenshot FRAME:FILE", "--data-dir DIR", "--assets DIR", "--scene PATH", "--bench N",
        "--debug", "--lang zh|en", "--check-data", "--help", "--window WxH", "--fullscreen"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, DeviceSettingsComeFromDataDirLangAndDebug) {
  // The data folder does not exist at this point; its path is passed on as given.
  auto settings = dispeller::DeviceSettingsFrom(
      Parsed({"--data-dir", "{dir}/data", "--lang", "en", "--debug"}));
  EXPECT_EQ(settings.dataDir, folder / "data");
  EXPECT_EQ(settings.languageCode, "en");
  EXPECT_TRUE(settings.developmentBuild);

  // Options left out reach the device settings as an empty path and an empty language code.
  auto defaults = dispeller::DeviceSettingsFrom(Parsed({}));
  EXPECT_TRUE(defaults.dataDir.empty());
  EXPECT_TRUE(defaults.languageCode.empty());
  EXPECT_FALSE(defaults.developmentBuild);
}
