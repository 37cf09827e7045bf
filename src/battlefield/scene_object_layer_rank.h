#pragma once
#include <span>

namespace engine {
class GameObject;
}

namespace dispeller {

/// The depth rule of the battlefield: objects lower on the map are drawn over higher ones.
struct SceneObjectLayerRank {
  /// Sorts `items` by anchored y, ascending; objects of equal y keep their order. Null entries
  /// go to the end. Moving each object, in the sorted order, to the front of its siblings
  /// (`SetAsFirstSibling`) then draws the highest first.
  ///
  /// Fastest when the objects still stand in the sibling order such a move left them in and
  /// only a few have passed one another since (the battlefield from one frame to the next):
  /// the sort starts from that order.
  static void OrderItems(std::span<engine::GameObject*> items);
};

}  // namespace dispeller
