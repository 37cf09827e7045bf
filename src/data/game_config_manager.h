#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/csv_table.h"

namespace dispeller {

/// The table cache: loads a balance table by name from the folder "Data/" the first time it is
/// asked for and keeps it, unchanged, for the life of the program.
class GameConfigManager {
 public:
  /// Reads a text resource by path ("Data/monster"); nothing when it does not exist.
  using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

  /// Loads through the engine's resources.
  GameConfigManager();
  /// Loads through `loader`; the data check and tests read tables from other places.
  explicit GameConfigManager(TextLoader loader);

  /// The program's table cache.
  static GameConfigManager& Instance();

  /// The cached table, loaded on first use. The reference stays valid for the manager's life.
  const CsvTable& GetConfig(const std::string& tableName);
  std::string GetConfigValue(const std::string& tableName, std::string_view key,
                             std::string_view columnName);
  int32_t GetConfigRowCount(const std::string& tableName);
  /// Loads `loadPath` + "/" + `tableName` and caches it under `tableName`, replacing an earlier
  /// one. A missing resource logs an error and caches an empty table.
  void LoadConfig(std::string loadPath, const std::string& tableName);

  std::map<std::string, CsvTable> tables;
  std::string ConfigPath = "Data/";

 private:
  TextLoader loader_;
};

}  // namespace dispeller
