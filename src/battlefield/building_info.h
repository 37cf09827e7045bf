#pragma once
#include <cstdint>
#include <string>

namespace dispeller {

/// The state of one point of the building grid.
enum class BuildingState {
  /// No building was ever made at that grid point in this run.
  none = 0,
  exist = 1,
  destroyed = 2,
};

/// One building made in this run, kept (also once destroyed) so its grid point is never built
/// on again before the run ends.
struct BuildingInfo {
  /// Grid coordinates: the building stands at (corX × 1024, corY × 1024) map units.
  int32_t corX = 0;
  int32_t corY = 0;
  BuildingState state = BuildingState::none;
  /// The building's `objKey`; empty until it is made.
  std::string objKey;

  BuildingInfo() = default;
  BuildingInfo(int32_t x, int32_t y) : corX(x), corY(y) {}
};

}  // namespace dispeller
