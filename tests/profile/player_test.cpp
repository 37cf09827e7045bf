/*
 * Checks how the player profile is saved, loaded and recovered, using real files in temporary
 * folders. Building a Player already loads save.db, or falls back to save.db.backup or a new
 * profile, so the damage tests write files first, build a Player and then compare its playerInfo,
 * the folder's entries and the captured log. The helpers make BSON that is wrong in one chosen
 * way, and ReadBack parses a file without going through Player. A damaged save must be kept under
 * another name, and a failed save must leave the last good one unchanged.
 */
#include "profile/player.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"

using dispeller::EnchanceType;
using dispeller::Player;
using dispeller::PlayerInfo;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

std::string Bson(const json& document) {
  std::vector<uint8_t> bytes = json::to_bson(document);
  return {bytes.begin(), bytes.end()};
}

// The fresh profile as a document, to damage one field at a time.
json FreshDocument() { return json::from_bson(PlayerInfo{}.ToBson()); }

// Changes one field of an otherwise valid profile, so that a rejection can come only from that
// field.
json With(const char* field, json value) {
  json document = FreshDocument();
  document[field] = std::move(value);
  return document;
}

json Without(const char* field) {
  json document = FreshDocument();
  document.erase(field);
  return document;
}

// The fixed seed gives the same 64 bytes in every run, so a failure can be repeated.
std::string RandomBytes() {
  std::mt19937 random(7);
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes.push_back(static_cast<char>(random() & 0xff));
  return bytes;
}

// Documents nested `depth` levels deep ({"a": {"a": ...}}), written directly because the
// library's writer would recurse as deep as its reader.
std::string DeeplyNested(int depth) {
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::string bytes;
  // A document with this many levels inside it is 5 + 8 * level bytes long: the innermost takes 5,
  // and each wrapper adds 4 length bytes, 3 for type and key, and 1 closing zero. Level 1 gives
  // 13. The explicit length 3 keeps the key's zero byte, and the literal is split so that the a is
  // not read as part of the hex escape.
  for (int level = depth; level >= 1; --level)
    bytes += le32(5 + 8 * level) + std::string(
                                       "\x03"
                                       "a\0",
                                       3);
  // The innermost empty document, its length of 5 and its own closing zero, followed by one
  // closing zero for each wrapper.
  bytes += std::string("\x05\0\0\0\0", 5) + std::string(depth, '\0');
  return bytes;
}

// A parse failure marks the test as failed but still returns a new profile, so the caller can go
// on comparing.
PlayerInfo ReadBack(const std::filesystem::path& file) {
  std::string error;
  std::optional<PlayerInfo> info = PlayerInfo::FromBson(ReadFile(file), error);
  EXPECT_TRUE(info) << error;
  return info.value_or(PlayerInfo{});
}

}  // namespace

TEST(PlayerSaveFile, FirstStartWritesTheNewProfileAndTheNextStartReadsIt) {
  TempFolder folder;
  engine::LogCapture log;
  Player first(folder.Path());
  EXPECT_EQ(first.savePath, folder / "save.db");
  EXPECT_EQ(first.playerInfo, PlayerInfo{});
  EXPECT_EQ(ReadBack(folder / "save.db"), PlayerInfo{});
  EXPECT_TRUE(log.Contains("保存成功！"));
  EXPECT_FALSE(log.Contains("读取玩家存档"));

  first.playerInfo.Coin = 37;
  first.playerInfo.Chapter = 2;
  first.playerInfo.UnlockedCharacters = {"a", "b", "c"};
  first.GetEnchanceLevels()[EnchanceType::Luck] = 2;
  ASSERT_TRUE(first.Save());
  log.Clear();
  Player second(folder.Path());
  EXPECT_EQ(second.playerInfo, first.playerInfo);
  EXPECT_TRUE(log.Contains("读取玩家存档"));
  EXPECT_TRUE(log.Errors().empty());

  // A shorter record replaces a longer one completely; the one before it is the backup.
  second.playerInfo.UnlockedCharacters.clear();
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(Player(folder.Path()).playerInfo, second.playerInfo);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db", "save.db.backup"}));
  EXPECT_EQ(ReadBack(folder / "save.db.backup"), first.playerInfo);
}

TEST(PlayerSaveFile, FileWithBytesAfterTheDocumentLoads) {
  TempFolder folder;
  PlayerInfo info;
  info.Coin = 99;
  folder.Write("save.db", info.ToBson() + std::string(40, '\x7f'));
  EXPECT_EQ(Player(folder.Path()).playerInfo, info);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db"}));
}

TEST(PlayerSaveFile, UnreadableFileIsKeptAsideAndANewProfileStarts) {
  const std::string fresh = PlayerInfo{}.ToBson();
  std::string shortLength = fresh;  // states one byte less than the document holds
  // BSON stores the length with its lowest byte first, so the change belongs in byte 0.
  shortLength[0] = static_cast<char>(shortLength[0] - 1);
  // Each reason is text the error must contain, which shows that the file was refused for the
  // intended fault and not by another check. The line feed in "Settings\n" comes out as a question
  // mark, which keeps the message on one line. The nested case is 5 + 8 * 20000 = 160005 bytes,
  // under the 262144 allowed, so it is refused for its depth and not its size.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "empty"},
      {"random bytes", RandomBytes(), "BSON"},
      {"truncated", fresh.substr(0, fresh.size() - 9), "claims"},
      {"stated length too short", shortLength, "BSON"},
      {"another record type", Bson(With("$type", "Settings\n")), "a Settings?,"},
      {"no record type", Bson(Without("$type")), "record type"},
      {"Coin missing", Bson(Without("Coin")), "Coin"},
      {"Coin as text", Bson(With("Coin", "100")), "Coin"},
      {"Coin beyond 32 bits", Bson(With("Coin", int64_t{1} << 40)), "Coin"},
      {"Chapter as a float", Bson(With("Chapter", 2.0)), "Chapter"},
      {"Chapter 0", Bson(With("Chapter", 0)), "Chapter"},
      {"characters not a list", Bson(With("UnlockedCharacters", "dispeller")), "Unlocked"},
      {"character not a text", Bson(With("UnlockedCharacters", {1})), "Unlocked"},
      {"levels not a map", Bson(With("enchanceLevels", json::array({0, 0}))), "enchance"},
      {"unknown enhancement", Bson(With("enchanceLevels", {{"16", 1}})), "16"},
      {"level as text", Bson(With("enchanceLevels", {{"3", "2"}})), "3"},
      {"nested far too deep", DeeplyNested(20000), "nested"},
      {"larger than a profile can be", Bson(With("UnlockedCharacters", {std::string(300000, 'x')})),
       "more than the 262144 allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& bytes = c.bytes;
    TempFolder folder;
    folder.Write("save.db", bytes);
    engine::LogCapture log;

    Player player(folder.Path());

    EXPECT_EQ(player.playerInfo, PlayerInfo{});
    EXPECT_EQ(ReadBack(folder / "save.db"), PlayerInfo{});
    std::set<std::string> entries = folder.Entries();
    // Only the new save.db and the kept file may exist: there was no good save to turn into a
    // backup.
    ASSERT_EQ(entries.size(), 2u);
    entries.erase("save.db");
    const std::string aside = *entries.begin();
    EXPECT_EQ(aside.rfind("save.db.damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadFile(folder / aside), bytes);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("存档已损坏"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.reason), std::string::npos) << log.Errors()[0];
  }
}

TEST(PlayerSaveFile, FileThatCannotBeReadIsNeverOverwritten) {
  TempFolder folder;
  // A directory under the save's name exists but cannot be read as a file, even by root. The
  // player gets a new profile in memory, and Save must refuse rather than replace what could not
  // be read.
  std::filesystem::create_directory(folder / "save.db");
  folder.Write("save.db/keep", "x");
  engine::LogCapture log;

  Player player(folder.Path());
  EXPECT_EQ(player.playerInfo, PlayerInfo{});
  EXPECT_FALSE(player.Save());
  EXPECT_EQ(ReadFile(folder / "save.db" / "keep"), "x");
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db"}));
  EXPECT_FALSE(log.Contains("保存成功！"));
  EXPECT_GE(log.Errors().size(), 2u);
}

TEST(PlayerSaveFile, FailedWriteLeavesTheOldFile) {
  TempFolder folder;
  Player player(folder.Path());
  player.playerInfo.Coin = 5;
  // This save turns the file written by the constructor into the backup, which is why the entries
  // at the end include one.
  ASSERT_TRUE(player.Save());
  const std::string before = ReadFile(folder / "save.db");

  // A file size limit makes the write itself fail, even for root.
  player.playerInfo.Coin = 999;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  tiny.rlim_cur = 16;
  // Going over the limit raises SIGXFSZ, which by default ends the process; ignoring it lets the
  // write return an error instead. Limit and handler apply to the whole process, so both are put
  // back before the results are checked.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  // Started after the good saves, so that their success message is not captured and its absence
  // can be checked below.
  engine::LogCapture log;
  bool saved = player.Save();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains("保存存档失败"));
  EXPECT_FALSE(log.Contains("保存成功！"));
  EXPECT_EQ(player.notice(), dispeller::ProfileNotice::SaveFailed);
  EXPECT_EQ(ReadFile(folder / "save.db"), before);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db", "save.db.backup"}));
}

TEST(PlayerSaveFile, WithoutADataFolderTheProfileStaysInMemory) {
  engine::LogCapture log;
  Player player{std::filesystem::path()};
  EXPECT_EQ(player.playerInfo, PlayerInfo{});
  EXPECT_FALSE(player.Save());
  EXPECT_FALSE(log.Errors().empty());
}

TEST(PlayerProfile, GoldLevelsAndResetChangeOnlyTheProfileInMemory) {
  TempFolder folder;
  Player player(folder.Path());
  const std::string file = ReadFile(folder / "save.db");
  int refreshes = 0, resets = 0;
  // Both listeners are static and refer to locals of this test, so they are cleared at the end; a
  // later call would otherwise reach variables that are gone.
  Player::SetCoinChangedListener([&] { ++refreshes; });
  Player::SetEnchanceReset([&] { ++resets; });

  player.AddGold(1000);
  player.SpendGold(300);
  EXPECT_EQ(player.playerInfo.Coin, 700);
  EXPECT_EQ(refreshes, 2);
  player.SpendGold(800);  // unchecked: the caller checks the balance
  EXPECT_EQ(player.playerInfo.Coin, -100);
  // Adding 1000 to one below the maximum must stop at the maximum, where plain int32 addition
  // would overflow.
  player.playerInfo.Coin = std::numeric_limits<int32_t>::max() - 1;
  player.AddGold(1000);
  EXPECT_EQ(player.playerInfo.Coin, std::numeric_limits<int32_t>::max());

  // With Gold missing from the map and only two levels passed in, the result must still have 16
  // entries, Luck among them at 0.
  player.playerInfo.enchanceLevels.erase(EnchanceType::Gold);
  player.SaveEnchanceLevels({{EnchanceType::Gold, 2}, {EnchanceType::Copy, 1}});
  EXPECT_EQ(player.GetEnchanceLevels().size(), 16u);
  EXPECT_EQ(player.GetEnchanceLevels()[EnchanceType::Gold], 2);
  EXPECT_EQ(player.GetEnchanceLevels()[EnchanceType::Copy], 1);
  EXPECT_EQ(player.GetEnchanceLevels()[EnchanceType::Luck], 0);
  EXPECT_EQ(&player.GetEnchanceLevels(), &player.playerInfo.enchanceLevels);

  player.playerInfo.Chapter = 5;
  const int32_t coin = player.playerInfo.Coin;
  // A reset returns to chapter 1 and calls the enhancement listener once, but coins and stored
  // levels stay. The file still equals the one from the start, since nothing in this test calls
  // Save.
  EXPECT_EQ(player.ResetGame(), 1);
  EXPECT_EQ(player.playerInfo.Chapter, 1);
  EXPECT_EQ(player.playerInfo.Coin, coin);
  EXPECT_EQ(player.GetEnchanceLevels()[EnchanceType::Gold], 2);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(ReadFile(folder / "save.db"), file);

  Player::SetCoinChangedListener({});
  Player::SetEnchanceReset({});
}

// Every changed save first keeps the good file it replaces as the backup; a damaged save then
// falls back to that backup (the player loses one save at most) and the home screen is told.
TEST(PlayerSaveFile, DamagedSaveFallsBackToTheLastGoodOne) {
  PlayerInfo older, newer;
  older.Coin = 100;
  newer.Coin = 250;
  newer.Chapter = 4;
  {
    TempFolder folder;
    Player player(folder.Path());
    player.playerInfo = older;
    ASSERT_TRUE(player.Save());
    player.playerInfo = newer;
    ASSERT_TRUE(player.Save());
    // If an unchanged save moved the files along too, the backup would become a copy of newer and
    // older would be lost.
    ASSERT_TRUE(player.Save());  // unchanged: the backup stays the one before
    EXPECT_EQ(ReadBack(folder / "save.db"), newer);
    EXPECT_EQ(ReadBack(folder / "save.db.backup"), older);
  }
  // An empty line means that the log must hold no errors; other text must appear in it. The last
  // row shows that a damaged backup goes unreported while the save itself is good.
  const struct {
    const char* name;
    std::optional<std::string> save;    // none: no file
    std::optional<std::string> backup;  // none: no file
    PlayerInfo loaded;
    dispeller::ProfileNotice notice;
    const char* line;
  } cases[] = {
      {"damaged save, good backup", "junk", older.ToBson(), older,
       dispeller::ProfileNotice::RestoredFromBackup, "已从备份恢复"},
      {"damaged save, damaged backup", "junk", "junk too", PlayerInfo{},
       dispeller::ProfileNotice::StartedAnew, "备份不可用"},
      {"damaged save, no backup", "junk", std::nullopt, PlayerInfo{},
       dispeller::ProfileNotice::StartedAnew, "新建存档"},
      {"save removed, backup left", std::nullopt, older.ToBson(), older,
       dispeller::ProfileNotice::RestoredFromBackup, "存档不存在"},
      {"good save, damaged backup", newer.ToBson(), "junk", newer, dispeller::ProfileNotice::None,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.save) folder.Write("save.db", *c.save);
    if (c.backup) folder.Write("save.db.backup", *c.backup);
    engine::LogCapture log;
    Player player(folder.Path());
    EXPECT_EQ(player.playerInfo, c.loaded);
    EXPECT_EQ(player.notice(), c.notice);
    // A restored or new profile must be written as save.db right away, or the next start would
    // have to recover again.
    EXPECT_EQ(ReadBack(folder / "save.db"), c.loaded) << "what was loaded is on disk";
    if (*c.line) EXPECT_TRUE(log.Contains(c.line));
    else EXPECT_TRUE(log.Errors().empty());
  }
}

TEST(PlayerSaveFile, TemporariesLeftByAKilledSaveAreRemovedAtStart) {
  TempFolder folder;
  PlayerInfo info;
  info.Coin = 9;
  folder.Write("save.db", info.ToBson());
  // Half-written temporaries are deleted, not restored: the profile still comes from save.db, and
  // the clean-up logs no error.
  folder.Write(".save.db.tmp-4242-0", "half a save");
  folder.Write(".save.db.backup.tmp-4242-1", "half a backup");
  engine::LogCapture log;
  Player player(folder.Path());
  EXPECT_EQ(player.playerInfo, info);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db"}));
  EXPECT_TRUE(log.Errors().empty());
}
