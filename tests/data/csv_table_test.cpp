/*
 * Checks how CsvTable parses text and how it answers lookups, including the errors it records and
 * logs. A list of grammar cases drives one parameterised test, and the single tests look at
 * logging, stored column positions and failed lookups. Where a log capture starts matters: before
 * the constructor it sees parse errors, after it only those of the lookups.
 */
#include "data/csv_table.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/log.h"

namespace dispeller {
namespace {

// One text with the outcome expected of it. The cells are a selection, whereas the errors must be
// the complete list.
struct GrammarCase {
  const char* name;
  std::string text;
  // Index in the raw header line, counting unnamed columns; -1 when the header holds no name at
  // all.
  int32_t keyColumn;
  int32_t rowCount;
  // (row key, column, expected cell)
  std::vector<std::tuple<std::string, std::string, std::string>> cells;
  std::vector<std::string> errors;  // every error line, in order
};

// Shown by the test runner instead of the bytes of the case.
void PrintTo(const GrammarCase& c, std::ostream* out) { *out << c.name; }

std::vector<GrammarCase> GrammarCases() {
  return {
      {"ThirdOfFourColumnsNamedKeyIsTheKeyColumn",
       "a,b,key,d\n1,2,k1,4\n5,6,k2,8",
       2,
       2,
       {{"k1", "a", "1"}, {"k2", "d", "8"}, {"k2", "key", "k2"}},
       {}},
      {"WithoutKeyColumnTheFirstNamedColumnIsTheKey",
       ",name,value\nx,r1,10\ny,r2,20",
       1,
       2,
       {{"r1", "value", "10"}, {"r2", "name", "r2"}},
       {}},
      {"KeyAndkeyAreTwoColumnsTheLaterIsTheKey",
       "Key,v,key\nA,1,a\nB,2,b",
       2,
       2,
       {{"a", "Key", "A"}, {"b", "v", "2"}},
       {}},
      {"KEYInCapitalsCountsAsKey", "id,KEY\n1,one", 1, 1, {{"one", "id", "1"}}, {}},
      {"CommentBlankAndDescriptionLinesAreSkipped",
       "key,v\n*note,1\ndescription,2\nDESCRIPTION of v,3\n,4\n\n   \nreal,5",
       0,
       1,
       {{"real", "v", "5"}},
       {}},
      {"StarOrDescriptionOnlyCountInTheKeyColumn",
       "v,key\n*x,a\ndescription,b",
       1,
       2,
       {{"a", "v", "*x"}, {"b", "v", "description"}},
       {}},
      {"HeaderAndCellsAreTrimmed",
       "  key  ,\tvalue \n  k  ,  v  ",
       0,
       1,
       {{"k", "value", "v"}},
       {}},
      {"ShortLineFillsBlankWithOneErrorPerCell",
       "key,a,b,c\nfull,1,2,3\nshort,1",
       0,
       2,
       {{"short", "a", "1"}, {"short", "b", "#Blank"}, {"short", "c", "#Blank"}},
       {"csv文件错误：单元格 [2, 2] 不存在！", "csv文件错误：单元格 [2, 3] 不存在！"}},
      {"CarriageReturnLineEndsParseLikeLineFeeds",
       "key,a,b\r\nr1,1,2\r\nr2,3,4\r\n",
       0,
       2,
       {{"r1", "b", "2"}, {"r2", "a", "3"}},
       {}},
      {"RepeatedHeaderNameIsReportedAndIgnored",
       "key,a,a,b\nr,1,2,3",
       0,
       1,
       {{"r", "a", "1"}, {"r", "b", "3"}},
       {"csv文件无效列：表头名字重复！ a"}},
      {"EmptyHeaderCellsLeaveTheirColumnOut", "key,,b\nr,skipped,3", 0, 1, {{"r", "b", "3"}}, {}},
      {"HeaderWithoutAnyNameHasNoRows",
       " , ,\nr,1,2",
       -1,
       0,
       {},
       {"csv文件中没有数据！ , ,\nr,1,2"}},
      {"NoQuotingCommaAlwaysEndsACell",
       "key,a,b\nr,\"x,y\",z",
       0,
       1,
       {{"r", "a", "\"x"}, {"r", "b", "y\""}},
       {}},
      {"RepeatedRowKeyIsReportedAndTheLaterRowAnswers",
       "key,v\nr,1\nr,2",
       0,
       2,
       {{"r", "v", "2"}},
       {"csv文件错误：key值重复！ r"}},
      {"LineTooShortToReachTheKeyColumnIsReportedAndSkipped",
       "a,b,key\n1\n2,3,k",
       2,
       1,
       {{"k", "a", "2"}},
       {"csv文件错误：单元格 [1, 2] 不存在！"}},
  };
}

class CsvTableGrammar : public ::testing::TestWithParam<GrammarCase> {};

// Parsing happens in the constructor, so everything compared here is already settled once the
// table exists.
TEST_P(CsvTableGrammar, ParsesAsTheGrammarSays) {
  const GrammarCase& c = GetParam();
  CsvTable table(c.text);
  EXPECT_EQ(table.KeyColumn, c.keyColumn);
  EXPECT_EQ(table.GetRowCount(), c.rowCount);
  for (const auto& [key, column, value] : c.cells)
    EXPECT_EQ(table.GetCell(key, column), value) << "row " << key << ", column " << column;
  // Comparing the whole list also fails a case whose text raises an error that nobody expected,
  // which the empty lists rely on.
  EXPECT_EQ(table.ParseErrors, c.errors);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CsvTableGrammar, ::testing::ValuesIn(GrammarCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvTable, ParseErrorsGoToTheGameLog) {
  // Must exist before the table, because the error is logged while the constructor parses.
  engine::LogCapture log;
  CsvTable table("key,a\nr");
  // The line carries the logger's frame-grouping prefix in front of the text.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Errors()[0].ends_with("csv文件错误：单元格 [1, 1] 不存在！")) << log.Errors()[0];
}

TEST(CsvTable, HeaderMapsRawIndexToNameAndStoredPosition) {
  // Raw column 1 has no name and raw column 3 repeats "a", so the cells x and 2 are dropped. Raw
  // columns 0, 2 and 4 are stored at positions 0, 1 and 2.
  CsvTable table("key,,a,a,b\nr,x,1,2,3");
  EXPECT_EQ(table.HeaderNames, (std::map<int32_t, std::string>{{0, "key"}, {2, "a"}, {4, "b"}}));
  EXPECT_EQ(table.HeaderColumns, (std::map<int32_t, int32_t>{{0, 0}, {2, 1}, {4, 2}}));
  EXPECT_EQ(table.dataList, (std::vector<std::vector<std::string>>{{"r", "1", "3"}}));
  EXPECT_EQ(table.GetCell(0, "b"), "3");
  // An integer column is a stored position, not a raw index: position 1 holds "1", while raw
  // column 1 held x.
  EXPECT_EQ(table.GetCell(0, 1), "1");
}

TEST(CsvTable, UnknownKeyLogsAndReadsEmpty) {
  CsvTable table("key,a\nr,1");
  // Starts after parsing, so the count below covers the lookup alone.
  engine::LogCapture log;
  EXPECT_EQ(table.GetCell("zz", "a"), "");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Errors()[0].ends_with("csv文件读取数据时提供的 key值: zz 不存在！"))
      << log.Errors()[0];
}

TEST(CsvTable, UnknownColumnReadsEmptyNotTheFirstColumn) {
  // A name lookup that finds nothing must not fall back to raw column 0.
  CsvTable table("key,a\nr,1");
  engine::LogCapture log;
  EXPECT_EQ(table.GetCell("r", "missing"), "");
  // Lookup by row index takes another path to the column name than lookup by row key, so both are
  // tried, and each logs one error.
  EXPECT_EQ(table.GetCell(0, "missing"), "");
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(log.Contains("missing"));
}

TEST(CsvTable, OutOfRangeRowOrPositionReadsEmpty) {
  CsvTable table("key,a\nr,1");
  engine::LogCapture log;
  // The table has one row and two stored columns, so row 1 and position 2 are the first values
  // past the end. Each bad lookup logs exactly once.
  EXPECT_EQ(table.GetCell(1, 0), "");
  EXPECT_EQ(table.GetCell(0, 2), "");
  EXPECT_EQ(table.GetCell(-1, "a"), "");
  EXPECT_EQ(log.Errors().size(), 3u);
}

// A default-constructed table has parsed nothing. That differs from an unusable header, which also
// gives key column -1 but records an error.
TEST(CsvTable, EmptyTableHasNoColumnsAndNoErrors) {
  CsvTable table;
  EXPECT_EQ(table.KeyColumn, -1);
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_TRUE(table.ParseErrors.empty());
}

}  // namespace
}  // namespace dispeller
