#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

enum class LayoutAxis { Horizontal, Vertical };

/// Lays its active children out in a row or a column every late update: each child keeps its
/// size, children are placed from the start edge with `spacing` between them and `padding`
/// around, centred across the row.
class LayoutGroup : public Component {
 public:
  LayoutAxis axis = LayoutAxis::Horizontal;
  float spacing = 0;
  /// left, right, top, bottom
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  /// 0 start (left or top), 0.5 centre, 1 end of the row along the axis.
  float alignment = 0;

  void LateUpdate() override { Arrange(); }
  /// Places the children now.
  void Arrange();
  /// Length along the axis that the active children, their spacing and the padding need.
  float ContentLength() const;
};

}  // namespace engine
