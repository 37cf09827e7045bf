#pragma once
#include <optional>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace dispeller {

class BaseView;

/// Keyboard and controller focus for the menus. In the topmost open view that takes menu focus
/// (`BaseView::TakesMenuFocus`), the arrow keys, the D-pad or the left stick move a visible frame
/// to the nearest usable button in that direction, Enter or A presses it, and Esc, B or Start go
/// back (`BaseView::OnBack`). Lives on one object that survives the runs.
class FocusNavigator : public engine::Component {
 public:
  /// A stick tilted this far (of 1) counts as one step; it must come back before the next.
  static constexpr float kStickStep = 0.6f;
  /// Sorting order of the frame's canvas: above every view, below an advert.
  static constexpr int kFrameOrder = 900;

  /// The last created navigator, if any.
  static FocusNavigator* Current();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  /// The focused button, if it is still usable in the view that has the focus.
  engine::Button* Focused() const;

  /// The topmost open view that takes menu focus and has a usable button; null when none.
  static BaseView* TopMenu();
  /// The usable buttons of `view`, in tree order.
  static std::vector<engine::Button*> Buttons(BaseView& view);
  /// Of `candidates`, the one nearest `from` in direction `direction` (screen pixels, y up); null
  /// when none lies that way.
  static engine::Button* Nearest(engine::Button& from, engine::Vector2 direction,
                                 const std::vector<engine::Button*>& candidates);
  /// Centre of a button on the screen (logical pixels, origin bottom left).
  static engine::Vector2 ScreenCentre(engine::Button& button);

 private:
  std::optional<engine::Vector2> StepThisFrame();
  void ShowFrame(engine::Button* button);

  engine::Ref<engine::Button> focused_;
  engine::Ref<engine::GameObject> frame_;
  bool stickCentred_ = true;
};

}  // namespace dispeller
