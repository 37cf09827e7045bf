#pragma once
#include <string>

namespace Zelk {

/// A store's description of a product.
struct MPayItemMeta {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
};

}  // namespace Zelk
