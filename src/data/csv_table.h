#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dispeller {

/// One balance table parsed from comma-separated text, answering cell lookups by row key and
/// column name. Every value comes back as text; the reader parses it.
///
/// Grammar: lines end at a line feed, cells at a comma; there is no quoting. The first line is
/// the header. Names and cells are trimmed of white space (so carriage returns vanish). The key
/// column is the last column named "key" in any letter case, else the first named column.
/// Lines whose key cell is empty, starts with "*" or starts with "description" (any case) are
/// comments. A line shorter than the header stores "#Blank" in its missing cells.
///
/// Problems are logged through the game's logger and also kept in `ParseErrors`.
class CsvTable {
 public:
  /// Stored for a cell that its data line does not have.
  static constexpr std::string_view BlankCell = "#Blank";

  /// An empty table: no columns (`KeyColumn` −1), no rows, no error.
  CsvTable() = default;
  /// Parses the whole text of a table.
  explicit CsvTable(std::string_view text);

  /// The cell of the row with that key; logs an error and returns "" for an unknown key.
  std::string GetCell(std::string_view keyString, std::string_view columnName) const;
  /// The cell of row number `row` (position in `dataList`) in the named column.
  std::string GetCell(int32_t row, std::string_view columnName) const;
  /// The cell at a row number and stored column position.
  std::string GetCell(int32_t row, int32_t column) const;
  /// Number of kept rows (comment lines do not count).
  int32_t GetRowCount() const;

  /// Lookups that neither log nor create anything; for checks that ask before they read.
  bool HasKey(std::string_view keyString) const;
  bool HasColumn(std::string_view columnName) const;
  /// The cell, or nullptr when the key or the column is unknown.
  const std::string* FindCell(std::string_view keyString, std::string_view columnName) const;

  /// Raw column index (position in the header line, from 0) → name, accepted columns only.
  std::map<int32_t, std::string> HeaderNames;
  /// Raw column index → position of that column in a stored row.
  std::map<int32_t, int32_t> HeaderColumns;
  /// Row key → row number. A repeated key points at its last row.
  std::map<std::string, int32_t, std::less<>> KeyData;
  /// Raw index of the key column; −1 when the header names no column at all.
  int32_t KeyColumn = -1;
  /// The kept rows, each with one text per accepted column in `HeaderColumns` order.
  std::vector<std::vector<std::string>> dataList;
  /// Every error line logged while parsing, in order, without the logger's prefix.
  std::vector<std::string> ParseErrors;

 private:
  void ParseError(std::string text);
  // Stored position of a column name, or −1 when the header has no such column.
  int32_t StoredColumnOf(std::string_view columnName) const;
};

}  // namespace dispeller
