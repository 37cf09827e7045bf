#pragma once
#include <string>

#include "frame/param_action.h"

namespace dispeller {

class Charactor;

/// Makes the hero.
struct CharactorFactory {
  /// Creates the template "charactor", attaches a `Charactor`, creates "Prefabs/Item/HealthBar"
  /// as its child, then runs `Init()` and `InitInfo(charactorKey, "")`. `args` is unused.
  /// Returns null, with an error line, when the hero template is missing; the caller places the
  /// hero on the map. The hero lives as long as its scene object (a root object until placed).
  static Charactor* Product(const std::string& charactorKey, const ParamArgs& args);
};

}  // namespace dispeller
