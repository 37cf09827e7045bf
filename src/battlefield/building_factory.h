#pragma once
#include <string>

#include "frame/param_action.h"

namespace dispeller {

class Building;

/// Makes buildings.
struct BuildingFactory {
  /// Template path of every building.
  static constexpr const char* kTemplate = "Prefabs/Item/Building";

  /// Creates "Prefabs/Item/Building" (a root object, not yet placed on the map), attaches a
  /// `Building`, runs `Init` and sets `buildingKey` and `objKey`. `args[0]` is the object key
  /// (std::string); a missing key leaves it empty. Null, with an error line, when the template
  /// cannot be created.
  static Building* Product(const std::string& buildingKey, const ParamArgs& args);
};

}  // namespace dispeller
