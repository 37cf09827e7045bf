/*
 * Loads CSV tables by name on first request and keeps the parsed result, so later lookups skip the
 * loader. Value and row-count queries go through GetConfig, which calls LoadConfig when the name
 * has no entry yet. LoadConfig stores an entry even on failure, so a missing file is logged once
 * and then served as an empty table.
 */
#include "data/game_config_manager.h"

#include "data/table_text.h"
#include "frame/easy_logger.h"
#include "platform/engine/resources.h"

namespace dispeller {
namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

GameConfigManager::GameConfigManager()
    : GameConfigManager([](const std::string& path) { return engine::Resources::LoadText(path); }) {}

GameConfigManager::GameConfigManager(TextLoader loader) : loader_(std::move(loader)) {}

GameConfigManager& GameConfigManager::Instance() {
  static GameConfigManager instance;
  return instance;
}

const CsvTable& GameConfigManager::GetConfig(const std::string& tableName) {
  if (!tables.contains(tableName)) {
    EasyLogger::Log("读取csv文件：" + tableName);
    LoadConfig(ConfigPath, tableName);
  }
  return tables[tableName];
}

std::string GameConfigManager::GetConfigValue(const std::string& tableName, std::string_view key,
                                              std::string_view columnName) {
  return GetConfig(tableName).GetCell(key, columnName);
}

int32_t GameConfigManager::GetConfigRowCount(const std::string& tableName) {
  return GetConfig(tableName).GetRowCount();
}

void GameConfigManager::LoadConfig(std::string loadPath, const std::string& tableName) {
  // Adds a slash only when needed: "Data" and "a.csv" give "Data/a.csv", as does "Data/". No
  // extension is appended, so tableName must carry it.
  if (!loadPath.ends_with('/') && !loadPath.ends_with('\\')) loadPath += '/';
  const std::string path = loadPath + tableName;
  // An unset loader is handled like a missing resource.
  std::optional<std::string> text = loader_ ? loader_(path) : std::nullopt;
  if (!text) {
    // Every lookup in this table then reports its missing key; the game keeps running.
    EasyLogger::LogError("读取csv文件失败，资源不存在：" + path);
    tables[tableName] = CsvTable();
    return;
  }
  // A view into text, which must stay alive until parsing ends.
  std::string_view content = *text;
  // Spreadsheet programs like to begin UTF-8 files with a byte-order mark; it is not data.
  if (content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());
  tables[tableName] = CsvTable(TableText::Trim(content));
}

}  // namespace dispeller
