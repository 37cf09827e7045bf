/*
 * Loads, repairs and writes the one saved profile and adjusts its coin balance in memory.
 * Construction sets both paths and calls Read, which ends with the save, with the backup, with a
 * new profile, or with default values that are not written to disk. Read also fills
 * saveBlockedReason_, lastGood_ and backupBytes_, and Save decides from them whether it may write
 * and whether a backup is due, so Read has to run first. Coin changes and ResetGame touch only
 * memory until Save is called.
 */
#include "profile/player.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "frame/easy_logger.h"
#include "platform/device/atomic_file.h"
#include "platform/device/device_info.h"

namespace dispeller {
namespace {

std::unique_ptr<Player>& InstanceSlot() {
  static std::unique_ptr<Player> instance;
  return instance;
}
// Both hooks live outside the Player object, so they stay installed when DropInstance or
// OpenInstance replaces the profile.
std::function<void()>& CoinChangedListener() {
  static std::function<void()> listener;
  return listener;
}
std::function<void()>& EnchanceReset() {
  static std::function<void()> reset;
  return reset;
}

}  // namespace

Player& Player::Instance() {
  if (!InstanceSlot())
    InstanceSlot() = std::make_unique<Player>(platform::DeviceInfo::Current().PersistentDataPath());
  return *InstanceSlot();
}

Player& Player::OpenInstance(const std::filesystem::path& dataFolder) {
  // The new Player is built, including its Read, before the assignment destroys the old one;
  // references taken earlier dangle from then on.
  InstanceSlot() = std::make_unique<Player>(dataFolder);
  return *InstanceSlot();
}

void Player::DropInstance() { InstanceSlot().reset(); }

void Player::SetCoinChangedListener(std::function<void()> listener) {
  CoinChangedListener() = std::move(listener);
}

void Player::SetEnchanceReset(std::function<void()> reset) { EnchanceReset() = std::move(reset); }

bool Player::HooksInstalled() { return CoinChangedListener() && EnchanceReset(); }

Player::Player(const std::filesystem::path& dataFolder) {
  // With an empty folder both paths stay empty, which Read and Save test for; joining anyway would
  // give a relative "save.db" in the working directory.
  if (!dataFolder.empty()) {
    savePath = dataFolder / "save.db";
    backupPath = dataFolder / "save.db.backup";
  }
  Read();
}

void Player::Read() {
  // Clearing everything first lets Read run again on the same object: an earlier write block is
  // lifted and no stale bytes can reach the backup.
  saveBlockedReason_.clear();
  lastGood_.clear();
  backupBytes_.clear();
  notice_ = ProfileNotice::None;
  if (savePath.empty()) {
    EasyLogger::LogError("没有可用的数据文件夹，存档只保存在内存中");
    playerInfo = PlayerInfo{};
    return;
  }
  // A kill during a save leaves its temporary file behind; nobody else writes here meanwhile.
  for (const auto& target : {savePath, backupPath})
    for (const std::string& name : platform::RemoveOrphanTemporaries(target))
      EasyLogger::Log("删除残留的临时存档文件：" + name);

  std::error_code ec;
  // The error_code overload reports a failed lookup instead of throwing. Such a failure must not
  // count as a missing file, because the branch for that writes a new profile over whatever is
  // there.
  bool exists = std::filesystem::exists(savePath, ec);
  if (ec) {
    saveBlockedReason_ = "cannot look for " + savePath.string() + ": " + ec.message();
    EasyLogger::LogError("读取存档失败：" + saveBlockedReason_ + "，本次运行不写入存档");
    playerInfo = PlayerInfo{};
    notice_ = ProfileNotice::SaveFailed;
    return;
  }
  if (!exists) {
    // Saves never leave the file missing once written; a backup without it means the save was
    // removed by hand or by a tool, and the backup is the player's progress.
    std::string backupError;
    if (RestoreFromBackup("存档不存在，已从备份 " + backupPath.string() + " 恢复", backupError))
      return;
    StartNewProfile();
    return;
  }

  std::string error;
  platform::ReadProblem problem = platform::ReadProblem::None;
  std::optional<std::string> bytes =
      platform::ReadWholeFile(savePath, kMaxSaveBytes, error, &problem);
  // A file over the size limit passes this test without bytes, skips the parsing below and is
  // treated as damaged.
  if (!bytes && problem != platform::ReadProblem::TooLarge) {
    // Unreadable is not the same as damaged (permissions, a folder or a pipe in its place):
    // leave it alone.
    saveBlockedReason_ = error;
    EasyLogger::LogError("读取存档失败：" + error + "，本次运行不写入存档");
    playerInfo = PlayerInfo{};
    notice_ = ProfileNotice::SaveFailed;
    return;
  }
  EasyLogger::Log("读取玩家存档");
  if (bytes) {
    if (std::optional<PlayerInfo> info = PlayerInfo::FromBson(*bytes, error)) {
      playerInfo = std::move(*info);
      // Keeps the exact bytes from disk, so the first changed Save can copy them to the backup.
      // BoundChapter then alters only memory; the file keeps its old chapter until that Save.
      lastGood_ = std::move(*bytes);
      BoundChapter();
      return;
    }
  }

  std::string keepError;
  // Moving the damaged file away has to succeed before recovery, since recovery writes to
  // savePath.
  std::optional<std::filesystem::path> aside = platform::KeepAside(savePath, keepError);
  if (!aside) {
    saveBlockedReason_ = savePath.string() + " is damaged and could not be kept aside";
    EasyLogger::LogError("存档已损坏（" + error + "），且无法另存原文件（" + keepError +
                         "），本次运行不写入存档");
    playerInfo = PlayerInfo{};
    notice_ = ProfileNotice::SaveFailed;
    return;
  }
  RecoverFromDamage(error, *aside);
}

bool Player::RestoreFromBackup(const std::string& line, std::string& backupError) {
  std::string backupBytes;
  std::optional<PlayerInfo> backup = ReadBackup(backupBytes, backupError);
  if (!backup) return false;
  EasyLogger::LogError(line);
  // lastGood_ is still empty here, so the Save below leaves the backup file alone. The notice is
  // set before Save so that a failed write can replace it with SaveFailed; the result is true even
  // then, because the profile is loaded in memory.
  playerInfo = std::move(*backup);
  backupBytes_ = std::move(backupBytes);
  notice_ = ProfileNotice::RestoredFromBackup;
  BoundChapter();
  Save();
  return true;
}

void Player::RecoverFromDamage(const std::string& damage, const std::filesystem::path& aside) {
  const std::string head = "存档已损坏（" + damage + "），原文件已保留为 " + aside.string();
  std::string backupError;
  if (RestoreFromBackup(head + "，已从备份恢复", backupError)) return;
  EasyLogger::LogError(head + "，新建存档" +
                       (backupError.empty() ? "" : "（备份不可用：" + backupError + "）"));
  // Set before StartNewProfile, whose Save may turn it into SaveFailed.
  notice_ = ProfileNotice::StartedAnew;
  StartNewProfile();
}

std::optional<PlayerInfo> Player::ReadBackup(std::string& bytes, std::string& error) const {
  std::error_code ec;
  if (!std::filesystem::exists(backupPath, ec)) return std::nullopt;  // no backup: no reason
  std::optional<std::string> read = platform::ReadWholeFile(backupPath, kMaxSaveBytes, error);
  if (!read) return std::nullopt;
  std::optional<PlayerInfo> info = PlayerInfo::FromBson(*read, error);
  // The caller's bytes change only when the backup parses, so backupBytes_ never receives
  // unreadable content.
  if (info) bytes = std::move(*read);
  return info;
}

void Player::BoundChapter() {
  // Only the upper end needs bounding, as FromBson refuses chapters below 1. A saved 1200 becomes
  // 999.
  if (playerInfo.Chapter <= kMaxChapter) return;
  EasyLogger::LogError("存档章节 " + std::to_string(playerInfo.Chapter) + " 超出范围，改为第 " +
                       std::to_string(kMaxChapter) + " 章");
  playerInfo.Chapter = kMaxChapter;
}

void Player::StartNewProfile() {
  playerInfo = PlayerInfo{};
  Save();
}

bool Player::Save() {
  if (!saveBlockedReason_.empty()) {
    EasyLogger::LogError("存档未写入：" + saveBlockedReason_);
    notice_ = ProfileNotice::SaveFailed;
    return false;
  }
  if (savePath.empty()) {
    EasyLogger::LogError("存档未写入：没有可用的数据文件夹");
    notice_ = ProfileNotice::SaveFailed;
    return false;
  }
  std::string error;
  // Serialised once, so the comparison, the file and lastGood_ all use the same bytes.
  const std::string bytes = playerInfo.ToBson();
  // The good file about to be replaced by a different profile becomes the backup first.
  if (!lastGood_.empty() && lastGood_ != bytes && lastGood_ != backupBytes_) {
    // With A on disk and B in memory, A goes to the backup and B to the save. Saving B again finds
    // lastGood_ equal to B, so the backup still holds A. A failed backup write is logged but does
    // not stop the save.
    if (platform::WriteFileAtomically(backupPath, lastGood_, error))
      backupBytes_ = lastGood_;
    else
      EasyLogger::LogError("备份存档失败：" + error);
  }
  if (!platform::WriteFileAtomically(savePath, bytes, error)) {
    EasyLogger::LogError("保存存档失败：" + error);
    notice_ = ProfileNotice::SaveFailed;
    return false;
  }
  lastGood_ = bytes;
  // Only SaveFailed is withdrawn; news of a restored or new profile waits for ClearNotice.
  if (notice_ == ProfileNotice::SaveFailed) notice_ = ProfileNotice::None;
  EasyLogger::Log("保存成功！");
  return true;
}

void Player::SaveEnchanceLevels(const std::map<EnchanceType, int32_t>& levels) {
  for (const auto& [type, level] : levels) playerInfo.enchanceLevels[type] = level;
}

void Player::ChangeCoin(int64_t delta) {
  // Wrapping past the 32-bit limit would turn a large balance negative (or the reverse).
  int64_t coin =
      std::clamp<int64_t>(int64_t{playerInfo.Coin} + delta, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  // A balance of 2147483000 plus 1000 is summed in 64 bits as 2147484000 and stored as 2147483647.
  playerInfo.Coin = static_cast<int32_t>(coin);
  // Runs after the store, so the listener sees the new balance, and runs even when the amount did
  // not change.
  if (CoinChangedListener()) CoinChangedListener()();
}

void Player::AddGold(int32_t goldNum) { ChangeCoin(goldNum); }

// Widened before negating, because the negative of the lowest 32-bit value does not fit in 32
// bits.
void Player::SpendGold(int32_t goldNum) { ChangeCoin(-int64_t{goldNum}); }

int32_t Player::ResetGame() {
  if (EnchanceReset()) EnchanceReset()();
  playerInfo.Chapter = 1;
  return playerInfo.Chapter;
}

}  // namespace dispeller
