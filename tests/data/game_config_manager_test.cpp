/*
 * Exercises table loading in GameConfigManager: lookups by table name, row key and column,
 * caching, text trimming, explicit reloads and missing tables. Most tests pass in a loader over an
 * in-memory map, so the recorded paths show when the manager goes back to its source and when it
 * answers from its cache. The last test uses the default loader on a real temporary folder, which
 * means changing the process-wide resource root and putting it back.
 */
#include "data/game_config_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace dispeller {
namespace {

// A loader over an in-memory folder that records every path asked for.
struct FakeResources {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;

  // The returned function holds a pointer to this object, so the FakeResources must outlive any
  // manager using the loader and must not be moved.
  GameConfigManager::TextLoader Loader() {
    return [this](const std::string& path) -> std::optional<std::string> {
      asked.push_back(path);
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

// Counts log texts, not occurrences: a text holding the fragment twice still adds 1.
size_t CountContaining(const engine::LogCapture& log, std::string_view fragment) {
  size_t n = 0;
  for (const std::string& text : log.Texts()) n += text.find(fragment) != std::string::npos;
  return n;
}

TEST(GameConfigManager, LoadsATableOnceAndCachesIt) {
  FakeResources resources;
  resources.files["Data/skill"] = "Key,Name\n1007,Knife";
  GameConfigManager configs(resources.Loader());
  engine::LogCapture log;

  EXPECT_EQ(configs.GetConfigValue("skill", "1007", "Name"), "Knife");
  EXPECT_EQ(configs.GetConfigRowCount("skill"), 1);
  // Equal addresses show that both calls return the same cached table, not a copy or a reload.
  EXPECT_EQ(&configs.GetConfig("skill"), &configs.GetConfig("skill"));

  EXPECT_EQ(resources.asked, std::vector<std::string>{"Data/skill"});
  EXPECT_EQ(CountContaining(log, "读取csv文件：skill"), 1u);
}

TEST(GameConfigManager, TrimsTheWholeTextAndDropsAByteOrderMark) {
  FakeResources resources;
  resources.files["Data/bonus"] = "\xEF\xBB\xBF\n\n  Key,StepData\r\nDamage,10\r\n\n";
  GameConfigManager configs(resources.Loader());
  EXPECT_EQ(configs.GetConfigValue("bonus", "Damage", "StepData"), "10");
  EXPECT_TRUE(configs.GetConfig("bonus").ParseErrors.empty());
}

TEST(GameConfigManager, LoadConfigJoinsTheFolderAndReplacesTheCachedTable) {
  FakeResources resources;
  resources.files["Data/t"] = "key,v\nr,old";
  resources.files["Other/t"] = "key,v\nr,new";
  // The folder already ends in a backslash, so the join adds no slash: "Win\" and "t" give
  // "Win\t", while "Other" and "t" give "Other/t".
  resources.files["Win\\t"] = "key,v\nr,win";
  GameConfigManager configs(resources.Loader());
  EXPECT_EQ(configs.GetConfigValue("t", "r", "v"), "old");

  configs.LoadConfig("Other", "t");
  EXPECT_EQ(configs.GetConfigValue("t", "r", "v"), "new");
  configs.LoadConfig("Win\\", "t");
  EXPECT_EQ(configs.GetConfigValue("t", "r", "v"), "win");
  EXPECT_EQ(resources.asked, (std::vector<std::string>{"Data/t", "Other/t", "Win\\t"}));
}

TEST(GameConfigManager, MissingTableLogsOnceAndStaysEmpty) {
  FakeResources resources;
  GameConfigManager configs(resources.Loader());
  engine::LogCapture log;
  EXPECT_EQ(configs.GetConfigValue("monster", "1", "Name"), "");
  EXPECT_EQ(configs.GetConfigRowCount("monster"), 0);
  // Two lookups but one request: the failed load is remembered too.
  EXPECT_EQ(resources.asked.size(), 1u);
  EXPECT_EQ(CountContaining(log, "Data/monster"), 1u);
}

TEST(GameConfigManager, DefaultLoaderReadsThroughTheEngineResources) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "Data");
  folder.Write("Data/configs.csv", "Key,ConfigStr\nLevelUpExp,5|10");
  const std::filesystem::path previousRoot = engine::Resources::Root();
  engine::Resources::SetRoot(folder.Path());

  GameConfigManager configs;
  // The table is read on this first lookup, so it must happen while the root still points at the
  // temporary folder.
  std::string value = configs.GetConfigValue("configs", "LevelUpExp", "ConfigStr");

  engine::Resources::SetRoot(previousRoot);
  EXPECT_EQ(value, "5|10");
}

}  // namespace
}  // namespace dispeller
