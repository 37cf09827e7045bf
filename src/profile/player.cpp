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
  if (!dataFolder.empty()) savePath = dataFolder / "save.db";
  Read();
}

void Player::Read() {
  saveBlockedReason_.clear();
  if (savePath.empty()) {
    EasyLogger::LogError("没有可用的数据文件夹，存档只保存在内存中");
    playerInfo = PlayerInfo{};
    return;
  }
  std::error_code ec;
  bool exists = std::filesystem::exists(savePath, ec);
  if (ec) {
    saveBlockedReason_ = "cannot look for " + savePath.string() + ": " + ec.message();
    EasyLogger::LogError("读取存档失败：" + saveBlockedReason_ + "，本次运行不写入存档");
    playerInfo = PlayerInfo{};
    return;
  }
  if (!exists) {
    StartNewProfile();
    return;
  }

  std::string error;
  std::optional<std::string> bytes = platform::ReadWholeFile(savePath, error);
  if (!bytes) {
    // Unreadable is not the same as damaged (permissions, a folder in its place): leave it alone.
    saveBlockedReason_ = error;
    EasyLogger::LogError("读取存档失败：" + error + "，本次运行不写入存档");
    playerInfo = PlayerInfo{};
    return;
  }
  EasyLogger::Log("读取玩家存档");
  if (std::optional<PlayerInfo> info = PlayerInfo::FromBson(*bytes, error)) {
    playerInfo = std::move(*info);
    return;
  }

  std::string keepError;
  std::optional<std::filesystem::path> aside = platform::KeepAside(savePath, keepError);
  if (!aside) {
    saveBlockedReason_ = savePath.string() + " is damaged and could not be kept aside";
    EasyLogger::LogError("存档已损坏（" + error + "），且无法另存原文件（" + keepError +
                         "），本次运行不写入存档");
    playerInfo = PlayerInfo{};
    return;
  }
  EasyLogger::LogError("存档已损坏（" + error + "），原文件已保留为 " + aside->string() +
                       "，新建存档");
  StartNewProfile();
}

void Player::StartNewProfile() {
  playerInfo = PlayerInfo{};
  Save();
}

bool Player::Save() {
  if (!saveBlockedReason_.empty()) {
    EasyLogger::LogError("存档未写入：" + saveBlockedReason_);
    return false;
  }
  if (savePath.empty()) {
    EasyLogger::LogError("存档未写入：没有可用的数据文件夹");
    return false;
  }
  std::string error;
  if (!platform::WriteFileAtomically(savePath, playerInfo.ToBson(), error)) {
    EasyLogger::LogError("保存存档失败：" + error);
    return false;
  }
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
  playerInfo.Coin = static_cast<int32_t>(coin);
  if (CoinChangedListener()) CoinChangedListener()();
}

void Player::AddGold(int32_t goldNum) { ChangeCoin(goldNum); }

void Player::SpendGold(int32_t goldNum) { ChangeCoin(-int64_t{goldNum}); }

int32_t Player::ResetGame() {
  if (EnchanceReset()) EnchanceReset()();
  playerInfo.Chapter = 1;
  return playerInfo.Chapter;
}

}  // namespace dispeller
