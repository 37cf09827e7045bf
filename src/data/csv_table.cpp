/*
 * Parses a whole table in the constructor, then answers lookups from the stored rows. The header
 * pass comes first because it fixes the key column and maps raw column positions to stored ones;
 * the row pass walks that same ordered map, so cells and column positions agree. A lookup turns
 * the key into a row number and the name into a stored position. `GetCell` logs a miss and returns
 * an empty string, while `FindCell` stays silent.
 */
#include "data/csv_table.h"

#include "data/dictionary_extension.h"
#include "data/table_text.h"
#include "frame/easy_logger.h"

namespace dispeller {

CsvTable::CsvTable(std::string_view text) {
  std::vector<std::string_view> lines = TableText::Split(text, '\n');

  // Counts the kept columns and so doubles as the next stored position. Skipped columns leave gaps
  // in the raw indices only: "Key,,Name" maps 0 to 0 and 2 to 1.
  int32_t accepted = 0;
  std::vector<std::string_view> header = TableText::Split(lines.front(), ',');
  for (size_t k = 0; k < header.size(); ++k) {
    std::string name(TableText::Trim(header[k]));
    if (name.empty()) continue;
    if (DictionaryExtension::TryFindKeyFromValue(HeaderNames, name)) {
      ParseError("csv文件无效列：表头名字重复！ " + name);
      continue;
    }
    auto rawIndex = static_cast<int32_t>(k);
    HeaderNames[rawIndex] = name;
    HeaderColumns[rawIndex] = accepted;
    // The first kept column serves until one named "key" takes over: "Name,Id,KEY" moves this from
    // 0 to 2.
    if (accepted == 0 || TableText::ToLowerAscii(name) == "key") KeyColumn = rawIndex;
    ++accepted;
  }
  if (accepted == 0) {
    KeyColumn = -1;
    ParseError("csv文件中没有数据！" + std::string(text));
    return;
  }

  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> cells = TableText::Split(TableText::Trim(lines[i]), ',');
    auto keyIndex = static_cast<size_t>(KeyColumn);
    std::string key;
    // A blank line too short for the key column matches neither branch; its key stays empty and it
    // is dropped below.
    if (keyIndex < cells.size()) {
      key = std::string(TableText::Trim(cells[keyIndex]));
    } else if (!(cells.size() == 1 && TableText::Trim(cells[0]).empty())) {
      // A line with content but too short to reach the key column: it cannot be a row.
      ParseError("csv文件错误：单元格 [" + std::to_string(i) + ", " + std::to_string(KeyColumn) +
                 "] 不存在！");
      continue;
    }
    std::string lowerKey = TableText::ToLowerAscii(key);
    // Filtering before storage means comment lines use up no row number. The lower-case copy
    // serves only this test; the stored key keeps its case.
    if (key.empty() || lowerKey.starts_with("description") || lowerKey.starts_with("*")) continue;

    std::vector<std::string> row;
    row.reserve(HeaderNames.size());
    // Under the header "Key,,Name", the line "a,b,c" is stored as {a, c}. Cells beyond the header
    // are ignored.
    for (const auto& [rawIndex, name] : HeaderNames) {
      auto index = static_cast<size_t>(rawIndex);
      if (index < cells.size()) {
        row.emplace_back(TableText::Trim(cells[index]));
      } else {
        // The placeholder keeps the row at full width, so later cells stay in their columns.
        row.emplace_back(BlankCell);
        ParseError("csv文件错误：单元格 [" + std::to_string(i) + ", " + std::to_string(rawIndex) +
                   "] 不存在！");
      }
    }
    // Keys are unique in sound data; a repeat is reported and the later row answers lookups.
    if (KeyData.contains(key)) ParseError("csv文件错误：key值重复！ " + key);
    // The size before the push is the new row's index, so this must precede it. An earlier row
    // with the same key stays in `dataList`, counted and reachable by number.
    KeyData[key] = static_cast<int32_t>(dataList.size());
    dataList.push_back(std::move(row));
  }
}

void CsvTable::ParseError(std::string text) {
  // Logged first, because the next line moves the text away.
  EasyLogger::LogError(text);
  ParseErrors.push_back(std::move(text));
}

std::string CsvTable::GetCell(std::string_view keyString, std::string_view columnName) const {
  auto it = KeyData.find(keyString);
  if (it == KeyData.end()) {
    EasyLogger::LogError("csv文件读取数据时提供的 key值: " + std::string(keyString) + " 不存在！");
    return {};
  }
  return GetCell(it->second, columnName);
}

std::string CsvTable::GetCell(int32_t row, std::string_view columnName) const {
  int32_t column = StoredColumnOf(columnName);
  if (column < 0) {
    EasyLogger::LogError("csv文件读取数据时提供的 列名: " + std::string(columnName) + " 不存在！");
    return {};
  }
  return GetCell(row, column);
}

std::string CsvTable::GetCell(int32_t row, int32_t column) const {
  // The row is proved valid before it is used to reach that row's width.
  if (row < 0 || static_cast<size_t>(row) >= dataList.size() || column < 0 ||
      static_cast<size_t>(column) >= dataList[static_cast<size_t>(row)].size()) {
    EasyLogger::LogError("csv文件读取数据时提供的 单元格 [" + std::to_string(row) + ", " +
                         std::to_string(column) + "] 不存在！");
    return {};
  }
  return dataList[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int32_t CsvTable::GetRowCount() const { return static_cast<int32_t>(dataList.size()); }

bool CsvTable::HasKey(std::string_view keyString) const { return KeyData.contains(keyString); }

bool CsvTable::HasColumn(std::string_view columnName) const {
  return StoredColumnOf(columnName) >= 0;
}

// The pointer refers into `dataList`, so it holds only while the table lives and its rows are
// unchanged.
const std::string* CsvTable::FindCell(std::string_view keyString,
                                      std::string_view columnName) const {
  auto it = KeyData.find(keyString);
  int32_t column = StoredColumnOf(columnName);
  if (it == KeyData.end() || column < 0) return nullptr;
  const auto& row = dataList[static_cast<size_t>(it->second)];
  return static_cast<size_t>(column) < row.size() ? &row[static_cast<size_t>(column)] : nullptr;
}

int32_t CsvTable::StoredColumnOf(std::string_view columnName) const {
  auto rawIndex = DictionaryExtension::TryFindKeyFromValue(HeaderNames, columnName);
  if (!rawIndex) return -1;
  // Both header maps are filled together, so an index found in one exists in the other.
  return HeaderColumns.at(*rawIndex);
}

}  // namespace dispeller
