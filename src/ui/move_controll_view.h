#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/base_view.h"

namespace dispeller {

/// The joystick screen "MoveControllerView": a full-screen touch area over the battlefield and a
/// floating pad with its knob, shown under the finger. No arguments.
class MoveControllView : public BaseView {
 public:
  /// The joystick base (anchored at the screen's lower left, so screen pixels are its anchored
  /// position) and its knob, a child of the pad.
  engine::Ref<engine::GameObject> pad;
  engine::Ref<engine::GameObject> dot;
  engine::Vector2 startPos;
  /// Drag position minus `startPos`, not normalized.
  engine::Vector2 direction;
  bool startMove = false;

  /// Base step, then the pad hidden.
  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  void Show();
  /// Hides the pad and ends the steering.
  void Hide();
  /// The pad at screen position `p` with the knob in its centre.
  void SetStartPosition(engine::Vector2 p);
  /// Steers towards `d`: the knob sits 150 / √2 units from the pad's centre in that direction.
  void SetDirection(engine::Vector2 d);
};

}  // namespace dispeller
