#include "progression/bonus_item.h"

#include <cfenv>
#include <cmath>

#include "frame/easy_logger.h"

namespace dispeller {

float BonusItem::RoundedData(float stepData, int32_t level) {
  const float product = stepData * static_cast<float>(level);
  // Tenths of the product, rounded with ties to the even digit (the default rounding mode).
  const int savedMode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double tenths = std::nearbyint(static_cast<double>(product) * 10.0);
  std::fesetround(savedMode);
  return static_cast<float>(tenths / 10.0);
}

bool BonusItem::SetLevel(int32_t value) {
  if (value < 0 || value > MaxLevel) {
    EasyLogger::LogError("升/降级失败：【道具】设置等级越界！ " + name + " 最大：" +
                         std::to_string(MaxLevel) + "，设置：" + std::to_string(value));
    return false;
  }
  level = value;
  Data = value == 0 ? 0.0f : RoundedData(StepData, value);
  return true;
}

}  // namespace dispeller
