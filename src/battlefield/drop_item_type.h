#pragma once
#include <string_view>

namespace dispeller {

/// What a drop item gives when the hero collects it. The number is written into the item's
/// object name ("DropItem_" + number) and read back by the hero's pickup routine.
enum class DropItemType { none = 0, Healthy = 1, Gold = 2, MagnentBuff = 3 };

/// Number of `DropItemType` names (`none` included); a random drop draws from 1 up to this.
inline constexpr int kDropItemTypeCount = 4;

/// The value's name as written in logs ("Healthy"); "none" for values outside the enumeration.
constexpr std::string_view DropItemTypeName(DropItemType type) {
  switch (type) {
    case DropItemType::Healthy:
      return "Healthy";
    case DropItemType::Gold:
      return "Gold";
    case DropItemType::MagnentBuff:
      return "MagnentBuff";
    case DropItemType::none:
      break;
  }
  return "none";
}

}  // namespace dispeller
