#pragma once
#include <functional>

#include "platform/engine/math.h"

namespace dispeller {

/// A scrolling list that a gesture can watch: a scroll view component implements this beside
/// `engine::Component` on the same object, and `CustomGesture` finds it there.
class ScrollList {
 public:
  virtual ~ScrollList() = default;
  /// Scroll position, each axis from 0 to 1.
  virtual engine::Vector2 normalizedPosition() const = 0;
  /// Current scrolling speed in pixels per second.
  virtual engine::Vector2 velocity() const = 0;
  /// Ends any inertia at once.
  virtual void StopMovement() = 0;
  /// `listener` is called with the normalized position after every change of position.
  virtual void AddValueChangedListener(std::function<void(engine::Vector2)> listener) = 0;
};

}  // namespace dispeller
