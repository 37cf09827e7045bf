#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "frame/param_action.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "view/view_ani_state.h"
#include "view/view_ani_type.h"

namespace dispeller {

/// Base of every view: the component on the root of a layout loaded from "UI/" + view name.
/// `UIManager` creates it at the first opening and calls `Open` and `Close`; each view class says
/// what opening and closing mean for it.
///
/// The creation step is `Awake`: it runs while the layout is instantiated, after every field bound
/// in the layout is set. Subclasses call `BaseView::Awake()` first, then wire their buttons.
class BaseView : public engine::Component {
 public:
  /// The name the view was opened by; set by `UIManager` right after the creation step.
  std::string viewName;
  /// Changed only by the animated openings and closings.
  ViewAniState viewAniState = ViewAniState::none;
  /// The canvas on the view's root.
  engine::Ref<engine::Canvas> canvas;
  /// Where the "Fitter" rests when the view is on screen, taken when the view is built: the
  /// chain slides start or end here even when a slide is broken off half-way.
  std::optional<engine::Vector2> fitterRest;
  /// Counts the openings and closings asked for; a retried opening or closing goes ahead only
  /// if nothing was asked of the view since it was put off.
  uint32_t aniRequest = 0;

  /// Stores the root's canvas and makes the "UICamera" camera its camera (when that object
  /// exists; views built before the camera, as in tool runs, keep the default camera).
  void Awake() override;
  /// Canvas sorting order: higher is drawn on top.
  virtual void SetSortingOrder(int index);
  /// Shows the view and fills it from `args` (each view fixes the order and types).
  virtual void Open(const ParamArgs& args) = 0;
  /// Stops the view. Views closed with an animation only stop taking input here and hide in
  /// `OnCloseAniComplete`; views closed without one hide here.
  virtual void Close() = 0;
  /// `UIManager::CloseView(viewName)`.
  virtual void CloseSelf();
  /// `UIManager::CloseViewAni(viewName, type)`.
  virtual void CloseSelfAni(ViewAniType type);
  /// After the open animation. Empty on purpose: a hook for the views that need it.
  virtual void OnOpenAniComplete() {}
  /// After the close animation, and right after `Close` in a plain closing. Empty on purpose.
  virtual void OnCloseAniComplete() {}

  /// Whether keyboard and controller focus moves between this view's buttons. Views that only
  /// show the battle (map, joystick, HUD, chapter title) leave the arrows to the hero.
  virtual bool TakesMenuFocus() const { return true; }
  /// Esc or the controller's B while this view is the topmost menu: go back (close, resume).
  virtual void OnBack() {}
  /// The language on screen changed: texts the view wrote itself are written again (labels with
  /// a key follow by themselves).
  virtual void OnLanguageChanged() {}
};

}  // namespace dispeller
