// Runs the built program the way players and outside checks do, headless.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"

using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

// One refused command line. `name` becomes the suffix of the test's name, so it must be unique and
// hold only letters, digits and underscores. `message` is a piece of text that the program's
// output must contain, which is the offending option or path itself rather than a whole sentence.
struct RefusedRun {
  const char* name;
  const char* arguments;
  const char* message;
};

class ProgramRefusesBadArguments : public ::testing::TestWithParam<RefusedRun> {};

TEST_P(ProgramRefusesBadArguments, ExitsNonZeroWithAMessage) {
  auto result = RunProgram(GetParam().arguments);
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Program, ProgramRefusesBadArguments,
    ::testing::Values(
        RefusedRun{"UnknownOption", "--no-such-option", "--no-such-option"},
        RefusedRun{"ZeroFrames", "--headless --frames 0", "--frames"},
        RefusedRun{"MissingLayout", "--headless --scene UI/NoSuchLayout --frames 1", "UI/NoSuchLayout"},
        RefusedRun{"MissingAssets", "--headless --assets /no/such/folder", "/no/such/folder"}),
    [](const ::testing::TestParamInfo<RefusedRun>& info) { return std::string(info.param.name); });

TEST(Program, HeadlessLogHasOneTabSeparatedLinePerLogLine) {
  TempFolder folder;
  auto result = RunProgram("--headless --frames 5 --data-dir " + Quote(folder.Path() / "data") +
                           " --log " + Quote(folder.Path() / "out.log"));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  std::istringstream log(ReadFile(folder / "out.log"));
  const std::regex format(R"(^\d+\t[IE]\t.*$)");
  int lines = 0;
  for (std::string line; std::getline(log, line); ++lines)
    EXPECT_TRUE(std::regex_match(line, format)) << line;
  // An empty log would pass the loop without one check, so at least one line is required.
  EXPECT_GT(lines, 0);
}

// A scripted click at a name holding a newline and tabs is logged with the name: the entry stays
// one line and cannot forge a line of its own.
TEST(Program, OutsideTextWithLineBreaksCannotForgeALogLine) {
  TempFolder folder;
  // Inside the raw string \n and \t are JSON escapes, so the program's parser turns them into a
  // real line break and real tabs. The ordinary "\n" after the raw string only ends the script
  // line.
  auto script = folder.Write(
      "input.jsonl", R"({"frame":2,"type":"click","target":"Nope\n3\tE\tforged"})" "\n");
  auto result = RunProgram("--headless --frames 4 --data-dir " + Quote(folder.Path() / "data") +
                           " --input " + Quote(script.string()) + " --log " +
                           Quote(folder.Path() / "out.log"));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  std::istringstream log(ReadFile(folder / "out.log"));
  int mentions = 0;
  for (std::string line; std::getline(log, line);) {
    // Written out unescaped, the name would leave a second line beginning with 3, a tab, E, a tab
    // and "forged", which has the format of a true error entry.
    EXPECT_FALSE(line.starts_with("forged") || line.starts_with("3\tE\tforged")) << line;
    if (line.find("Nope") == std::string::npos) continue;
    ++mentions;
    // The doubled backslashes stand for single ones in the log: the break and the tabs must appear
    // there as visible two-character escapes.
    EXPECT_NE(line.find("Nope\\n3\\tE\\tforged"), std::string::npos) << line;
  }
  EXPECT_EQ(mentions, 1);
}

TEST(Program, ScreenshotOfTheShowcaseIsAPortraitPng) {
  TempFolder folder;
  const auto png = folder / "out.png";
  auto result = RunProgram("--headless --scene UI/EngineShowcase --frames 40 --screenshot 30:" +
                           Quote(png) + " --data-dir " + Quote(folder.Path() / "data"));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  std::string bytes = ReadFile(png);
  // A PNG opens with an 8-byte signature, then the header chunk's length and type in 4 bytes each.
  // The width therefore fills bytes 16 to 19 and the height bytes 20 to 23, and this check keeps
  // the reads below in range.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Reads four bytes, highest first. The step through `uint8_t` matters where `char` is signed:
  // 1920 is 0x0780, and its last byte 0x80 would otherwise widen to 0xFFFFFF80 and spoil the sum 7
  // * 256 + 128.
  auto be32 = [&](size_t at) {
    return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
           (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), 1080u);
  EXPECT_EQ(be32(20), 1920u);
}

}  // namespace

namespace {

TEST(Program, CheckDataPassesOnTheShippedTables) {
  auto result = RunProgram("--check-data");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

TEST(Program, CheckDataNamesTheProblemInABrokenCopy) {
  TempFolder folder;
  const auto assets = folder.Path() / "assets";
  // The tables are copied, not linked, because one of them is overwritten below and the source
  // tree must stay as it is.
  std::filesystem::create_directories(assets);
  std::filesystem::copy(DISPELLER_SOURCE_DIR "/assets/Data", assets / "Data",
                        std::filesystem::copy_options::recursive);
  // Drop the last boss from the monster table.
  std::string monsters = ReadFile(assets / "Data" / "monster.csv");
  std::istringstream in(monsters);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.find("boss_7") == std::string::npos) kept += line + "\n";
  // Had no row matched, the check would run on a complete table and its result would say nothing
  // about a missing boss.
  ASSERT_NE(kept.size(), monsters.size()) << "the fixture expects a boss_7 row";
  // Goes to the path of the copied table and so replaces it.
  folder.Write("assets/Data/monster.csv", kept);
  auto result = RunProgram("--check-data --assets " + Quote(assets));
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.output.find("boss_7"), std::string::npos) << result.output;
}

}  // namespace
