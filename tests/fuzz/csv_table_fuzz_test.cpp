// Damaged balance tables: the grammar never crashes, keeps every table it builds consistent,
// and reports each problem as an error line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/csv_table.h"
#include "data/table_text.h"
#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"

namespace dispeller {
namespace {

const int kIterations = fuzz::Iterations(3000);

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& file : fuzz::FilesIn(fuzz::kShippedAssets / "Data", ".csv"))
    seeds.push_back(testing_support::ReadFile(file));
  // Corners of the grammar the shipped tables do not show.
  seeds.push_back("a,b,key,d\n1,2,k1,4\n5,6,k2,8");
  seeds.push_back(",name,,value\n\nx,r1,,10\n*comment\ndescription,1\n");
  seeds.push_back("Key,v\r\nA,1\r\nA,2\r\n");
  return seeds;
}

std::vector<std::string> CsvTokens() {
  return {",",   ",,,,",   "\n", "\n\n", "*", "description", "Description", "key",     "Key",
          "KEY", "#Blank", "|",  "/",    "&", "=",           "dam=",        "\"a,b\"", "\"\""};
}

bool IsComment(const std::string& key) {
  const std::string lower = TableText::ToLowerAscii(key);
  return key.empty() || lower.starts_with("description") || lower.starts_with("*");
}

// What a parsed table promises whatever its text was.
void CheckTable(const CsvTable& table, const engine::LogCapture& log) {
  // Every problem was logged as an error line (one line: the sink escapes what the table's text
  // brought in), in order, and kept.
  const std::vector<std::string> logged = log.Errors();
  ASSERT_EQ(logged.size(), table.ParseErrors.size());
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_FALSE(table.ParseErrors[i].empty());
    EXPECT_TRUE(logged[i].ends_with(engine::Log::Escape(table.ParseErrors[i]))) << logged[i];
  }

  ASSERT_EQ(table.HeaderNames.size(), table.HeaderColumns.size());
  if (table.HeaderNames.empty()) {
    EXPECT_EQ(table.KeyColumn, -1);
    EXPECT_TRUE(table.dataList.empty());
    EXPECT_FALSE(table.ParseErrors.empty()) << "a table without columns is an error";
    return;
  }
  EXPECT_TRUE(table.HeaderNames.contains(table.KeyColumn)) << table.KeyColumn;

  // Accepted columns are stored in header order, one cell each in every row.
  int32_t stored = 0;
  std::set<std::string> names;
  for (const auto& [raw, name] : table.HeaderNames) {
    EXPECT_EQ(table.HeaderColumns.at(raw), stored++);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(TableText::Trim(name), name);
    EXPECT_TRUE(names.insert(name).second) << "column name kept twice: " << name;
  }
  for (const auto& row : table.dataList) {
    ASSERT_EQ(row.size(), table.HeaderNames.size());
    for (const std::string& cell : row) EXPECT_EQ(TableText::Trim(cell), cell);
  }

  // Every row is reachable by its key, except rows whose key repeats (each one reported).
  const size_t keyAt = static_cast<size_t>(table.HeaderColumns.at(table.KeyColumn));
  size_t repeats = 0;
  for (const std::string& error : table.ParseErrors)
    repeats += error.starts_with("csv文件错误：key值重复！") ? 1 : 0;
  EXPECT_EQ(table.dataList.size(), table.KeyData.size() + repeats);
  for (const auto& [key, row] : table.KeyData) {
    EXPECT_FALSE(IsComment(key)) << key;
    ASSERT_GE(row, 0);
    ASSERT_LT(static_cast<size_t>(row), table.dataList.size());
    EXPECT_EQ(table.dataList[static_cast<size_t>(row)][keyAt], key);
    EXPECT_TRUE(table.HasKey(key));
    for (const auto& [raw, name] : table.HeaderNames) {
      const std::string* cell = table.FindCell(key, name);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(table.GetCell(key, name), *cell);
    }
  }
}

TEST(FuzzCsvTable, DamagedTablesParseConsistentlyAndReportTheirErrors) {
  const std::vector<std::string> seeds = Seeds();
  fuzz::Mutator mutator(0xC5F7AB1E, CsvTokens());
  for (int i = 0; i < kIterations; ++i) {
    const std::string text = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
    {
      engine::LogCapture log;
      CsvTable table(text);
      CheckTable(table, log);

      // Lookups outside the table answer "" with an error line instead of reading past it.
      log.Clear();
      EXPECT_EQ(table.GetCell(-1, 0), "");
      EXPECT_EQ(table.GetCell(table.GetRowCount(), 0), "");
      EXPECT_EQ(table.GetCell(0, static_cast<int32_t>(table.HeaderNames.size())), "");
      EXPECT_EQ(table.GetCell("\x01no such key", "Key"), "");
      EXPECT_EQ(log.Errors().size(), 4u);
    }
    if (fuzz::StopAtFailure(i, text)) break;
  }
}

}  // namespace
}  // namespace dispeller
