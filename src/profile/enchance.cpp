/*
 * Holds the level and value of each enhancement in memory, between the config table, the player's
 * profile and the hero statistics. Init reads the table limits first, since a stored level can
 * only be judged against its final maximum, then restores the levels and listens for the quit
 * event. Later changes touch only the entries here; HandBackLevels carries them to the profile,
 * and writing the file is a separate step.
 */
#include "profile/enchance.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/easy_logger.h"
#include "profile/player.h"

namespace dispeller {
namespace {
constexpr const char* kTable = "enchance";

// A cell that is missing or not a number keeps the entry's default, with a line naming the cell.
template <class T, class Parse>
T ReadCell(const std::string& row, const char* column, T fallback, Parse parse) {
  const std::string text = GameConfigManager::Instance().GetConfigValue(kTable, row, column);
  if (auto value = parse(text)) return *value;
  EasyLogger::LogError(std::string("强化表数据错误：") + kTable + " 行 " + row + " 列 " + column +
                       " 不是数字：\"" + text + "\"，使用默认值");
  return fallback;
}
}  // namespace

float Enchance::HeroValue(EnchanceType type) {
  // Copy and Rebirth count whole projectiles and revivals: truncated here, as their getters do.
  if (type == EnchanceType::Copy) return static_cast<float>(Instance().Copy());
  if (type == EnchanceType::Rebirth) return static_cast<float>(Instance().Rebirth());
  return Instance().Value(type);
}

void Enchance::DropInstance() {
  // Without this check, Instance() would build the object, with its table reads and possible
  // refund, just to discard it. The listener captures this, so it is cancelled before the object
  // goes.
  if (HasInstance()) {
    Instance().appQuitKey_.Cancel();
  }
  LazySingleton<Enchance>::DropInstance();
}

Enchance::~Enchance() = default;

void Enchance::Init() {
  for (EnchanceType type : kAllEnchanceTypes) Enchances.emplace(type, EnchanceItem(EnchanceTypeName(type), type));
  for (auto& [type, item] : Enchances) {
    item.MaxLevel = ReadCell(item.name, "MaxLevel", item.MaxLevel, TableText::ParseInt32);
    item.StepData = ReadCell(item.name, "StepData", item.StepData, TableText::ParseDecimal);
    item.SetLevel(0);
  }
  bool changed = false;
  // RestoreLevel stands on the left of the || so that it runs for each stored level; the other way
  // round, the first correction would skip the rest. Stored types without an entry are passed
  // over.
  for (const auto& [type, level] : Player::Instance().GetEnchanceLevels())
    if (auto it = Enchances.find(type); it != Enchances.end())
      changed = RestoreLevel(it->second, level) || changed;
  // The corrected levels and any refund reach the file together, so neither is lost nor paid
  // twice by a later start.
  if (changed) {
    HandBackLevels();
    Player::Instance().Save();
  }
  appQuitKey_.Listen("AppQuit", [this](const ParamArgs&) { HandBackLevels(); });
}

bool Enchance::RestoreLevel(EnchanceItem& item, int32_t stored) {
  if (stored >= 0 && stored <= item.MaxLevel) {
    item.SetLevel(stored);
    return false;
  }
  // A negative maximum leaves no valid level to lower to, so it is handled like a negative stored
  // level: no gold is paid.
  if (stored < 0 || item.MaxLevel < 0) {
    EasyLogger::LogError("强化等级无效：" + item.name + " 存档等级 " + std::to_string(stored) +
                         "，改为 0");
    item.SetLevel(0);
    return true;
  }
  // With a maximum of 3 and a stored level of 5, levels 4 and 5 are taken away. They cost 14000
  // and 16000 when 5 was the maximum, so 30000 is paid back.
  const int64_t refund = EnchanceItem::PriceOfTopLevels(item.MaxLevel, stored);
  EasyLogger::LogError("强化等级超出上限：" + item.name + " 存档等级 " + std::to_string(stored) +
                       "，最大 " + std::to_string(item.MaxLevel) + "，改为 " +
                       std::to_string(item.MaxLevel) + " 并返还 " + std::to_string(refund) +
                       " 金币");
  item.SetLevel(item.MaxLevel);
  // A damaged save can push the refund past 32 bits: 2,000,000 surplus levels come to
  // 4,000,056,000 gold. It is capped before the cast, which could not hold it.
  Player::Instance().AddGold(static_cast<int32_t>(std::min<int64_t>(refund, INT32_MAX)));
  return true;
}

float Enchance::Value(EnchanceType type) const {
  auto it = Enchances.find(type);
  return it == Enchances.end() ? 0.0f : it->second.Data;
}

int32_t Enchance::Whole(EnchanceType type) const {
  const float value = Value(type);
  // Casting NaN, infinity or a float beyond the int32 range is undefined in C++, so these give 0.
  // The bound is 2^31 because INT32_MAX itself has no exact float form.
  if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0f) return 0;
  return static_cast<int32_t>(value);
}

std::optional<EnchanceType> Enchance::GetEnchanceType(std::string_view EnchanceName) {
  for (EnchanceType type : kAllEnchanceTypes)
    if (EnchanceName == EnchanceTypeName(type)) return type;
  return std::nullopt;
}

EnchanceItem* Enchance::GetEnchanceLevel(std::string_view EnchanceName) {
  std::optional<EnchanceType> type = GetEnchanceType(EnchanceName);
  if (!type) {
    EasyLogger::LogError("没有这个强化：" + std::string(EnchanceName));
    return nullptr;
  }
  // Init made an entry for each type, so at() finds it. Map entries do not move, so the pointer
  // holds until the instance is dropped.
  return &Enchances.at(*type);
}

EnchanceItem* Enchance::ChangeEnchanceLevel(std::string_view EnchanceName, bool isIncrease) {
  EnchanceItem* item = GetEnchanceLevel(EnchanceName);
  if (!item) return nullptr;
  const int32_t next = item->Level() + (isIncrease ? 1 : -1);
  // A step past either end is skipped here, without the error line SetLevel would write. The entry
  // is returned either way, so callers must compare levels to see whether it moved.
  if (next >= 0 && next <= item->MaxLevel) item->SetLevel(next);
  return item;
}

EnchanceItem* Enchance::ChangeEnchanceLevel(std::string_view EnchanceName, int32_t level) {
  EnchanceItem* item = GetEnchanceLevel(EnchanceName);
  if (item) item->SetLevel(level);
  return item;
}

EnchanceItem& Enchance::ChangeEnchanceLevel(EnchanceType type, int32_t level) {
  EnchanceItem& item = Enchances.at(type);
  item.SetLevel(level);
  return item;
}

void Enchance::Reset() {
  // Changes memory only: the profile keeps its old levels until HandBackLevels runs.
  for (auto& [type, item] : Enchances) item.SetLevel(0);
}

void Enchance::HandBackLevels() const {
  std::map<EnchanceType, int32_t> levels;
  for (const auto& [type, item] : Enchances) levels[type] = item.Level();
  Player::Instance().SaveEnchanceLevels(levels);
}

}  // namespace dispeller
