/*
 * Runs RunDataCheck on asset folders and judges it by its status and its text report. The shipped
 * tables must pass, an absent folder must name every table, and each break case edits a temporary
 * copy of the shipped tables and must find its problem in the report. Most edits search for
 * literal text of the shipped tables, so changing that data can stop an edit from matching; the
 * test then fails on the edit itself before running the check.
 */
#include "data/data_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/game_config_manager.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/resources.h"

namespace dispeller {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;

const fs::path kShippedAssets = DISPELLER_SOURCE_DIR "/assets";

// The status is 0 when the tables pass and 1 when the check finds problems; the report is
// everything it wrote.
struct CheckResult {
  int status;
  std::string report;
};

CheckResult Check(const fs::path& assets) {
  std::ostringstream report;
  int status = RunDataCheck(assets, report);
  return {status, report.str()};
}

TEST(DataCheck, ShippedTablesAreSound) {
  CheckResult result = Check(kShippedAssets);
  EXPECT_EQ(result.status, 0) << result.report;
  EXPECT_TRUE(result.report.starts_with("Data check passed: 7 tables")) << result.report;
  // A single newline means the report of a passing run is the summary line and nothing else, so a
  // stray message about one table fails here.
  EXPECT_EQ(std::count(result.report.begin(), result.report.end(), '\n'), 1) << result.report;
}

// The check has to load through a manager of its own. If it filled the shared instance or moved
// the resource root, the rest of the program would afterwards read other tables.
TEST(DataCheck, LeavesTheProgramsTableCacheAndResourceRootAlone) {
  const fs::path root = engine::Resources::Root();
  const size_t cached = GameConfigManager::Instance().tables.size();
  Check(kShippedAssets);
  EXPECT_EQ(engine::Resources::Root(), root);
  EXPECT_EQ(GameConfigManager::Instance().tables.size(), cached);
}

TEST(DataCheck, MissingFolderNamesEveryTable) {
  TempFolder folder;
  // The temporary folder exists but this path inside it does not, so no table file can be opened.
  CheckResult result = Check(folder / "nothing-here");
  EXPECT_EQ(result.status, 1);
  for (const char* table :
       {"configs", "monster", "skill", "bonus", "enchance", "charactor", "charactor_res"})
    EXPECT_NE(result.report.find(std::string(table) + ": table file missing"), std::string::npos)
        << result.report;
  // Seven tables give exactly seven problems: a table that could not be loaded adds no further
  // complaints about its missing rows or columns.
  EXPECT_NE(result.report.find("Data check failed: 7 problems"), std::string::npos)
      << result.report;
}

// A copy of the shipped tables with one edit.
class BrokenCopy {
 public:
  // Only the Data folder is copied, as the check needs no other asset. The temporary folder is a
  // member, so it is ready before this body runs.
  BrokenCopy() { fs::copy(kShippedAssets / "Data", Data(), fs::copy_options::recursive); }
  fs::path Data() const { return folder_ / "Data"; }
  fs::path Assets() const { return folder_.Path(); }

  // Replaces the first occurrence of `from` in a table file; false when it is not there.
  bool Replace(const std::string& table, const std::string& from, const std::string& to) const {
    // The whole file is read, edited in memory and written back, so edits made one after another
    // to the same table add up.
    std::string text = ReadFile(Data() / (table + ".csv"));
    size_t at = text.find(from);
    // Nothing is written when the text is absent, and the false result lets the test tell a stale
    // edit from a check that overlooked a problem.
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    folder_.Write("Data/" + table + ".csv", text);
    return true;
  }

  // Deletes the whole line that holds the first occurrence of the fragment. The fragment must lie
  // within one line, because both line ends are searched from its start.
  bool RemoveLine(const std::string& table, const std::string& fragment) const {
    std::string text = ReadFile(Data() / (table + ".csv"));
    size_t at = text.find(fragment);
    if (at == std::string::npos) return false;
    size_t begin = text.rfind('\n', at);
    // With no newline before the match it sits on the first line, so the cut starts at 0;
    // otherwise it starts just after that newline.
    begin = begin == std::string::npos ? 0 : begin + 1;
    size_t end = text.find('\n', at);
    // The line's own newline goes too, so no blank line remains. In "a\nbcd\ne" with fragment "c",
    // begin is 2 and end is 5, so 4 characters go and "a\ne" is left. A last line without a
    // newline is cut to the end of the text.
    text.erase(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
    folder_.Write("Data/" + table + ".csv", text);
    return true;
  }

 private:
  TempFolder folder_;
};

// One way to spoil the tables and what the report must then say.
struct BreakCase {
  const char* name;
  // Returns whether the edit took effect; the test refuses to go on when it did not.
  std::function<bool(const BrokenCopy&)> edit;
  std::vector<std::string> expected;  // fragments of the report
};

// Shown by the test runner instead of the bytes of the case.
void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

// A level string separates its steps with slashes, and the first step leads to level 2. Seven
// steps are needed, so the case that cuts two of them is reported as holding 5. Many edits include
// the commas or the newline around a cell, which ties them to a full cell or to the start of a
// row.
std::vector<BreakCase> BreakCases() {
  return {
      {"MissingBossRow",
       [](const BrokenCopy& c) { return c.RemoveLine("monster", ",boss_7,"); },
       {"monster: column \"Generate\": no row holds \"boss_7\", which the spawner needs in "
        "chapters 6 and later"}},
      {"NonNumericCell",
       [](const BrokenCopy& c) {
         // The leading newline makes 12 the row key, and the match runs up to the MaxHp cell, so
         // 88 changes in this row alone.
         return c.Replace("monster", "\n12,Zombie_1,normal_12,88,", "\n12,Zombie_1,normal_12,abc,");
       },
       {"monster: row \"12\", column \"MaxHp\": \"abc\" is not a decimal number"}},
      {"RepeatedTokenInALevelString",
       [](const BrokenCopy& c) {
         // An ampersand joins several tokens in one step, so this puts blc twice into the step to
         // level 2.
         return c.Replace("skill", ",blc=1/dam=3/cd=100/", ",blc=1&blc=2/dam=3/cd=100/");
       },
       {"skill: row \"1007\", column \"LevelConfigStr\": the step to level 2 repeats the token "
        "\"blc\""}},
      {"UnknownTokenAndFractionalIncrement",
       [](const BrokenCopy& c) {
         // One edit makes two faults in neighbouring steps, and both must be reported: the check
         // may not stop at the first one.
         return c.Replace("skill", ",blc=1/dam=3/cd=100/", ",blk=1/dam=3.5/cd=100/");
       },
       {"row \"1007\", column \"LevelConfigStr\": the step to level 2: unknown token \"blk\"",
        "the step to level 3: the increment \"3.5\" of \"dam\" is not a whole number"}},
      {"TooFewLevelSteps",
       [](const BrokenCopy& c) { return c.Replace("skill", ",blc=1/dam=3/cd=100/", ",blc=1/"); },
       {"row \"1007\", column \"LevelConfigStr\": holds 5 level steps; 7 are needed"}},
      {"MissingTableFile",
       [](const BrokenCopy& c) { return fs::remove(c.Data() / "charactor_res.csv"); },
       {"charactor_res: table file missing"}},
      {"TableFarLargerThanAnyReal",
       [](const BrokenCopy& c) {
         // Appends 9 * 1048576 = 9437184 bytes, which is over the limit of 8388608. The size must
         // be refused whatever the extra content is.
         std::ofstream(c.Data() / "charactor_res.csv", std::ios::app) << std::string(9u << 20, '#');
         return true;
       },
       {"charactor_res: table file unusable:", "more than the 8388608 allowed"}},
      {"MissingColumn",
       [](const BrokenCopy& c) { return c.Replace("monster", ",ExpDrop", ",ExpDrops"); },
       {"monster: column \"ExpDrop\": missing from the header"}},
      {"ShieldOutlastingItsCooldown",
       [](const BrokenCopy& c) {
         // Both duration steps come before level 7, so raising each from 500 to 1000 adds 1000 ms
         // and brings the shield from 6000 to 7000 ms. That equals the cooldown, which shows that
         // equality already counts as a problem.
         return c.Replace("skill", ",dam=10/dur=500/cd=500/dam=10/dur=500/",
                          ",dam=10/dur=1000/cd=500/dam=10/dur=1000/");
       },
       {"skill: row \"1015\", column \"Duration\": at level 7 the shield lasts 7000 ms, not "
        "less than its 7000 ms cooldown"}},
      {"MissingWeaponRow",
       [](const BrokenCopy& c) { return c.RemoveLine("skill", "1015,Shield"); },
       {"skill: row \"1015\": missing"}},
      {"GapInMonsterKeys",
       [](const BrokenCopy& c) { return c.Replace("monster", "\n40,", "\n400,"); },
       {"monster: row \"40\": missing", "monster: row \"400\": not a number from 1 to 79"}},
      {"WalkingTierOnlyLaterChaptersReach",
       [](const BrokenCopy& c) { return c.Replace("monster", ",normal_58,", ",normal_99,"); },
       {"no row holds \"normal_58\", which the spawner needs in chapters 11 to "}},
      {"HugeWalkingTier",
       [](const BrokenCopy& c) { return c.Replace("monster", ",normal_60,", ",normal_2000000000,"); },
       {"no row holds \"normal_60\", which the spawner needs in chapters"}},
      {"GapBelowTheLastWalkingTier",
       [](const BrokenCopy& c) { return c.Replace("monster", ",normal_55,", ",normal_99,"); },
       {"no row holds \"normal_55\", which the spawner needs in chapters 10 to 90"}},
      {"TierWithLeadingZero",
       [](const BrokenCopy& c) { return c.Replace("monster", ",fly_3,", ",fly_03,"); },
       {"monster: row \"63\", column \"Generate\": \"fly_03\" is not a family",
        "no row holds \"fly_3\""}},
      {"FigureFallingWithTheTier",
       [](const BrokenCopy& c) { return c.Replace("monster", ",normal_20,168,", ",normal_20,4,"); },
       {"monster: row \"20\", column \"MaxHp\": 4 is below the 156 of \"normal_19\""}},
      {"LinkToAWeaponWithoutEvolution",
       [](const BrokenCopy& c) { return c.Replace("bonus", ",1009\n", ",1007\n"); },
       {"bonus: row \"Damage\", column \"SkillEvolution\": \"1007\" names a weapon that has no "
        "evolved form",
        "no passive item prepares weapon \"1009\""}},
      {"LinkThatIsNoWeaponKey",
       [](const BrokenCopy& c) { return c.Replace("bonus", ",1003\n", ",1O03\n"); },
       {"bonus: row \"Range\", column \"SkillEvolution\": \"1O03\" is neither a weapon key"}},
      {"CommaInsideADescription",
       [](const BrokenCopy& c) {
         // Cells are not quoted, so the added comma splits the description and gives the line more
         // cells than the header has.
         return c.Replace("skill", "Throws a knife in", "Throws a knife, in");
       },
       {"skill: row \"1007\": line", "cells but the header has 14"}},
      {"ShortLine",
       [](const BrokenCopy& c) { return c.Replace("charactor", ",100,0,0\n", "\n"); },
       {"charactor: csv文件错误：单元格 [2, 10] 不存在！",
        "charactor: row \"dispeller\", column \"CollectRange\": the line has no cell here"}},
      {"ShortExperienceCurve",
       [](const BrokenCopy& c) {
         // The shipped curve is removed first, as a second row with the same key would raise a
         // different problem. The new row has 3 steps of which the third is 0, so it breaks both
         // the minimum length and the rule that steps are above 0.
         return c.RemoveLine("configs", "LevelUpExp,") &&
                c.Replace("configs", "ConfigStr\n", "ConfigStr\nLevelUpExp,5|8|0\n");
       },
       {"configs: row \"LevelUpExp\", column \"ConfigStr\": step 3 \"0\" must be above 0",
        "holds 3 level steps; at least 100 are needed"}},
      {"FlagThatIsNoBoolean",
       [](const BrokenCopy& c) { return c.Replace("charactor", ",false,0,", ",no,0,"); },
       {"charactor: row \"dispeller\", column \"Revieve\": \"no\" is neither true nor false"}},
      {"PriceDisagreeingWithTheScreen",
       [](const BrokenCopy& c) {
         // Only the first of the two prices loses a zero, so the report must point at price 1.
         return c.Replace("enchance", "Rebirth,2,1,14000|16000", "Rebirth,2,1,1400|16000");
       },
       {"enchance: row \"Rebirth\", column \"CostConfigStr\": price 1 \"1400\" differs from the "
        "14000 the screen charges"}},
      {"EvolvedRowDrifting",
       [](const BrokenCopy& c) {
         // Replace takes the first occurrence, and a short match such as ",20," could hit another
         // cell. Running from the description through the level string to the Damage cell pins the
         // edit to row 1003s.
         const std::string levels = "dam=5/blc=1/cd=150/dam=6/blc=1/cd=150/dam=8&blc=1";
         return c.Replace("skill", "its path.,8," + levels + ",20,",
                          "its path.,8," + levels + ",40,");
       },
       {"skill: row \"1003s\", column \"Damage\": \"40\" differs from row \"1003\""}},
  };
}

class DataCheckBrokenCopy : public ::testing::TestWithParam<BreakCase> {};

TEST_P(DataCheckBrokenCopy, NamesTheProblemAndFails) {
  const BreakCase& c = GetParam();
  // Each case gets a fresh copy, so no edit carries over into another case or touches the shipped
  // files.
  BrokenCopy copy;
  // Stops the case here, since running the check on unedited tables would produce a misleading
  // failure about a missing report line.
  ASSERT_TRUE(c.edit(copy)) << "the edit no longer matches the shipped tables";
  CheckResult result = Check(copy.Assets());
  EXPECT_EQ(result.status, 1);
  // One edit can cause several problems: renaming monster key 40 to 400 leaves 40 missing and adds
  // a key outside 1 to 79. The report is therefore searched for fragments and not compared as a
  // whole.
  for (const std::string& fragment : c.expected)
    EXPECT_NE(result.report.find(fragment), std::string::npos)
        << "missing: " << fragment << "\nreport:\n"
        << result.report;
  // The number of problems is left out, because a case lists the fragments it cares about and not
  // every line the edit may cause.
  EXPECT_NE(result.report.find("Data check failed: "), std::string::npos) << result.report;
}

INSTANTIATE_TEST_SUITE_P(Cases, DataCheckBrokenCopy, ::testing::ValuesIn(BreakCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dispeller
