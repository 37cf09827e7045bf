#pragma once
#include <vector>

#include "platform/engine/math.h"

namespace dispeller {

/// A monster as the steering sees it, in map units (y up).
struct SteeringFoe {
  engine::Vector2 position;
  /// Map units per second, measured between the last two frames.
  engine::Vector2 velocity;
  float radius = 40;
  bool boss = false;
  bool flying = false;
};

/// What lies around the hero, in map units.
struct SteeringScene {
  engine::Vector2 hero;
  float heroRadius = 40;
  /// The hero's health as a share of its maximum.
  float health = 1;
  std::vector<SteeringFoe> foes;
  /// Experience points and drop items lying on the map.
  std::vector<engine::Vector2> pickups;
  std::vector<engine::Vector2> chests;
};

/// The `kite` player's direction for this frame: unit length, or zero to stand. While only a few
/// walkers are near and the hero is healthy, it walks up beside the nearest one, level with it,
/// so it lies in front of the hero where the starting blade sweeps. Otherwise it keeps away from
/// nearby monsters (bosses count more) and circles the horde rather than running straight away
/// from it. It always steps out of the path of flying packs and walks to chests and to the
/// experience points that lie away from the monsters.
engine::Vector2 KiteDirection(const SteeringScene& scene);

}  // namespace dispeller
