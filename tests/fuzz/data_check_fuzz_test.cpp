// Damaged copies of the balance tables: the data check never crashes or throws, its report adds
// up, and damage it is bound to see (grammar errors, broken weapon level strings) fails it with a
// line naming the table, the row and the column.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/csv_table.h"
#include "data/data_check.h"
#include "data/table_text.h"
#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"

namespace dispeller {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;

// Each iteration checks all seven tables.
const int kTableIterations = fuzz::Iterations(120);
const int kLevelStringIterations = fuzz::Iterations(120);

const std::vector<std::string> kTables = {"configs",  "monster",   "skill",        "bonus",
                                          "enchance", "charactor", "charactor_res"};

struct CheckResult {
  int status = -1;
  std::vector<std::string> lines;
  std::string report;
};

// A copy of the shipped tables; one table at a time is damaged and put back.
class TablesCopy {
 public:
  TablesCopy() {
    fs::copy(fuzz::kShippedAssets / "Data", folder_ / "Data", fs::copy_options::recursive);
    for (const std::string& table : kTables) original_.push_back(ReadFile(File(table)));
  }
  const std::string& Original(size_t table) const { return original_[table]; }
  void Write(size_t table, const std::string& text) const {
    folder_.Write("Data/" + kTables[table] + ".csv", text);
  }
  void Restore(size_t table) const { Write(table, original_[table]); }

  CheckResult Check() const {
    std::ostringstream report;
    CheckResult result;
    try {
      engine::LogCapture quiet;  // the table cache's own lines are not the report
      result.status = RunDataCheck(folder_.Path(), report);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the data check threw: " << e.what();
    }
    result.report = report.str();
    std::istringstream in(result.report);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
  }

 private:
  fs::path File(const std::string& table) const { return folder_ / "Data" / (table + ".csv"); }
  TempFolder folder_;
  std::vector<std::string> original_;
};

// The report is one line per problem, then a summary that counts them and matches the verdict.
void ExpectReportAddsUp(const CheckResult& result) {
  ASSERT_TRUE(result.status == 0 || result.status == 1) << result.status;
  ASSERT_FALSE(result.lines.empty());
  const std::string& summary = result.lines.back();
  const size_t problems = result.lines.size() - 1;
  if (result.status == 0) {
    EXPECT_TRUE(summary.starts_with("Data check passed: 7 tables")) << summary;
    EXPECT_EQ(problems, 0u) << result.report;
  } else {
    EXPECT_GE(problems, 1u) << "a failing verdict names at least one problem";
    EXPECT_TRUE(summary.starts_with("Data check failed: " + std::to_string(problems) + " problem"))
        << summary << " after " << problems << " problem lines";
  }
}

// The table as the game's cache reads it.
CsvTable AsLoaded(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  engine::LogCapture quiet;
  return CsvTable(TableText::Trim(text));
}

TEST(FuzzDataCheck, DamagedTablesGiveAReportThatAddsUp) {
  TablesCopy copy;
  fuzz::Mutator mutator(0xDA7AC4EC, {",", "\n", "*", "description", "key", "|", "/", "&", "=",
                                     "dam=", "boss_", "normal_", "1001", "none", "true"});
  for (int i = 0; i < kTableIterations; ++i) {
    const size_t table = mutator.rng().Below(kTables.size());
    const std::string text = mutator.Mutate(copy.Original(table), 2);
    copy.Write(table, text);
    const CheckResult result = copy.Check();
    ExpectReportAddsUp(result);
    if (text == copy.Original(table)) {
      EXPECT_EQ(result.status, 0) << result.report;
    }
    // A table with grammar errors never passes, and each error is on the report.
    const CsvTable loaded = AsLoaded(text);
    if (!loaded.ParseErrors.empty()) {
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.report.find(kTables[table] + ": " + loaded.ParseErrors.front()),
                std::string::npos)
          << result.report;
    }
    copy.Restore(table);
    if (fuzz::StopAtFailure(i, kTables[table] + ":\n" + text)) break;
  }
}

// The "skill" table's level string of one row, ready to be damaged and written back.
class LevelString {
 public:
  LevelString(const std::string& text, const std::string& key) : text_(text) {
    const std::vector<std::string_view> lines = TableText::Split(text, '\n');
    const std::vector<std::string_view> header = TableText::Split(lines.front(), ',');
    for (size_t k = 0; k < header.size(); ++k)
      if (TableText::Trim(header[k]) == "LevelConfigStr") column_ = k;
    size_t offset = 0;
    for (std::string_view line : lines) {
      std::vector<std::string_view> cells = TableText::Split(line, ',');
      if (!cells.empty() && TableText::Trim(cells[0]) == key && column_ < cells.size()) {
        begin_ = offset + static_cast<size_t>(cells[column_].data() - line.data());
        value_ = std::string(cells[column_]);
        return;
      }
      offset += line.size() + 1;
    }
  }
  bool Found() const { return !value_.empty(); }
  const std::string& Value() const { return value_; }
  std::string With(const std::string& value) const {
    std::string text = text_;
    text.replace(begin_, value_.size(), value);
    return text;
  }

 private:
  std::string text_;
  size_t column_ = 0;
  size_t begin_ = 0;
  std::string value_;
};

struct Damage {
  std::string value;
  std::string expected;  // fragment of the problem line after row and column
};

// One damage the check is bound to see, with the problem line it must give.
Damage DamageLevels(const std::string& value, fuzz::Rng& rng) {
  std::vector<std::string> blocks;
  for (std::string_view block : TableText::Split(value, '/')) blocks.emplace_back(block);
  const size_t b = rng.Below(blocks.size());
  const std::string level = "the step to level " + std::to_string(b + 2);
  auto joined = [&] {
    std::string text;
    for (size_t i = 0; i < blocks.size(); ++i) text += (i ? "/" : "") + blocks[i];
    return text;
  };
  std::vector<std::string> items;
  for (std::string_view item : TableText::Split(blocks[b], '&')) items.emplace_back(item);
  const std::string item = items[rng.Below(items.size())];
  const std::string token = item.substr(0, item.find('='));
  switch (rng.Below(6)) {
    case 0: {  // a separator too many
      std::string damaged = value;
      damaged.insert(rng.Below(value.size() + 1), "/");
      return {damaged, "holds 8 level steps; 7 are needed"};
    }
    case 1:
      blocks.erase(blocks.begin() + static_cast<long>(b));
      return {joined(), "holds 6 level steps; 7 are needed"};
    case 2:
      blocks[b] += "&zzz=1";
      return {joined(), level + ": unknown token \"zzz\""};
    case 3:
      blocks[b] += "&" + item;
      return {joined(), level + " repeats the token \"" + token + "\""};
    case 4: {
      const std::string huge = rng.OneIn(2) ? "99999999999" : "2.5";
      blocks[b] = token + "=" + huge;
      return {joined(), level + ": the increment \"" + huge + "\" of \"" + token +
                            "\" is not a whole number"};
    }
    default:
      if (rng.OneIn(2)) {
        blocks[b] += "&";
        return {joined(), level + " has an empty item"};
      }
      blocks[b] += "&dam";
      return {joined(), level + ": \"dam\" has no \"=\""};
  }
}

TEST(FuzzDataCheck, BrokenLevelStringFailsTheCheckNamingTheRow) {
  TablesCopy copy;
  const size_t skill = 2;
  std::vector<std::string> keys;
  for (int key = 1001; key <= 1015; ++key) keys.push_back(std::to_string(key));
  for (const char* key : {"1003s", "1004s", "1006s", "1008s", "1009s", "1011s"})
    keys.emplace_back(key);
  fuzz::Rng rng(0x1E7E15);
  for (int i = 0; i < kLevelStringIterations; ++i) {
    const std::string& key = rng.Pick(keys);
    const LevelString levels(copy.Original(skill), key);
    ASSERT_TRUE(levels.Found()) << key;
    const Damage damage = DamageLevels(levels.Value(), rng);
    const std::string text = levels.With(damage.value);
    copy.Write(skill, text);
    const CheckResult result = copy.Check();
    ExpectReportAddsUp(result);
    EXPECT_EQ(result.status, 1);
    const std::string where = "skill: row \"" + key + "\", column \"LevelConfigStr\": ";
    EXPECT_NE(result.report.find(where + damage.expected), std::string::npos)
        << "expected: " << where << damage.expected << "\nreport:\n"
        << result.report;
    copy.Restore(skill);
    if (fuzz::StopAtFailure(i, key + " = " + damage.value)) break;
  }
}

}  // namespace
}  // namespace dispeller
