#include "profile/enchance_item.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/easy_logger.h"

namespace dispeller {

const char* EnchanceTypeName(EnchanceType type) {
  static constexpr const char* kNames[kEnchanceTypeCount] = {
      "Damage", "AttackSpeed", "CDR",       "Range",   "ShootSpeed", "Duration",
      "Armor",  "MaxHP",       "HA",        "MoveSpeed", "Magnent",  "Copy",
      "Luck",   "Exp",         "Gold",      "Rebirth"};
  const auto index = static_cast<int32_t>(type);
  return index >= 0 && index < kEnchanceTypeCount ? kNames[index] : "";
}

EnchanceItem::EnchanceItem(std::string itemName, EnchanceType itemType)
    : name(std::move(itemName)), type(itemType) {}

float EnchanceItem::RoundedValue(float stepData, int32_t level) {
  const float product = stepData * static_cast<float>(level);
  // nearbyint keeps the default rounding mode: halves go to the even digit (0.25 → 0.2).
  return static_cast<float>(std::nearbyint(static_cast<double>(product) * 10.0) / 10.0);
}

std::function<void()> EnchanceItem::RangeChanged;

bool EnchanceItem::SetLevel(int32_t newLevel) {
  if (newLevel < 0 || newLevel > MaxLevel) {
    EasyLogger::LogError("升/降级失败：【强化】设置等级越界！ " + name + " 最大：" +
                         std::to_string(MaxLevel) + "，设置：" + std::to_string(newLevel));
    return false;
  }
  level = newLevel;
  Data = level == 0 ? 0.0f : RoundedValue(StepData, level);
  // Weapons whose reach is built once (the garlic's ring) rebuild it for the new range.
  if (type == EnchanceType::Range && RangeChanged) RangeChanged();
  return true;
}

void EnchanceItem::SetData(int32_t maxLevel, float stepData, int32_t newLevel) {
  MaxLevel = maxLevel;
  StepData = stepData;
  SetLevel(newLevel);
}

int64_t EnchanceItem::PriceOfTopLevels(int32_t fromLevel, int32_t toLevel) {
  // The level k steps below the maximum costs 18000 - 2000 k, at least 2000; summed in closed
  // form since a damaged level may be huge.
  const int64_t count = std::max<int64_t>(0, int64_t{toLevel} - fromLevel);
  const int64_t stepped = std::min<int64_t>(count, 8);
  return 18000 * stepped - 2000 * stepped * (stepped + 1) / 2 + (count - stepped) * 2000;
}

int32_t EnchanceItem::NextLevelPrice() const {
  const int64_t price = 18000 - (int64_t{MaxLevel} - level) * 2000;
  return static_cast<int32_t>(std::clamp<int64_t>(price, 2000, INT32_MAX));
}

}  // namespace dispeller
