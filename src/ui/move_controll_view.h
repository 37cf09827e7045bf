#pragma once
#include <string>

#include "frame/active_handle.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/custom_gesture.h"
#include "view/base_view.h"

namespace dispeller {

/// The joystick screen "MoveControllerView": a full-screen touch area over the battlefield and a
/// floating pad with its knob, shown under the finger. Dragging steers the hero; so do the
/// steering keys (WASD and the arrows) while no finger steers. No arguments.
class MoveControllView : public BaseView {
 public:
  /// Distance of the knob from the pad's centre while steering, in pixels.
  static constexpr float kKnobDistance = 150.0f / 1.4142f;
  /// A left stick tilted less than this (of 1) steers nothing.
  static constexpr float kStickDeadZone = 0.25f;

  /// The gesture of the full-screen touch area.
  engine::Ref<CustomGesture> gestrue;
  /// The joystick base (anchored at the screen's lower left, so screen pixels are its anchored
  /// position) and its knob, a child of the pad.
  engine::Ref<engine::GameObject> pad;
  engine::Ref<engine::GameObject> dot;
  engine::Vector2 startPos;
  /// Drag position minus `startPos`, not normalized.
  engine::Vector2 direction;
  /// A finger is steering.
  bool startMove = false;
  /// The movement entry (lane `Charactor`); empty before the first opening of a run.
  ActiveHandle moveFunc;

  /// Base step, the gesture wired to the pad, then the pad hidden.
  void Awake() override;
  /// Shows the view and joins the movement entry (once per view).
  void Open(const ParamArgs& args) override;
  /// Hides the view; a finger that was steering lets go.
  void Close() override;
  /// Part of the battle screen: the arrows and the stick steer the hero here.
  bool TakesMenuFocus() const override { return false; }
  /// While no finger steers: a finger that is already down on nothing that takes it (put down
  /// while the chapter title faded, or on a screen that has gone) is taken as if it touched now.
  void Update() override;
  void Show();
  /// Hides the pad and ends the finger's steering.
  void Hide();
  /// The pad at screen position `p` with the knob in its centre.
  void SetStartPosition(engine::Vector2 p);
  /// Steers towards `d`: the knob sits `kKnobDistance` from the pad's centre in that direction.
  void SetDirection(engine::Vector2 d);

  /// One pass of the movement entry: the finger's direction, else the keys' one, walks the hero;
  /// with neither, a walking hero stops.
  void Steer();
  /// Direction of the left stick when tilted past the dead zone, else of the steering keys and
  /// the D-pad held now: unit length (diagonals too), or zero when none is held or opposite keys
  /// cancel out.
  static engine::Vector2 KeyboardDirection();
};

}  // namespace dispeller
