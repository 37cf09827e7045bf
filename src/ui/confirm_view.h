#pragma once
#include <functional>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The small question "ConfirmView" asked before a step that cannot be taken back (resetting
/// the profile, leaving a run): a line of text, `Btn_Confirm` and `Btn_Cancel`. Either button
/// closes it; only the confirm button runs the action, once. Arguments: [question (text)].
class ConfirmView : public BaseView {
 public:
  static constexpr const char* kViewName = "ConfirmView";
  /// Drawn above every other view.
  static constexpr int kOrder = 90;

  engine::Ref<engine::Text> Txt_Message;
  engine::Ref<engine::Button> Btn_Confirm;
  engine::Ref<engine::Button> Btn_Cancel;
  engine::Ref<engine::CanvasGroup> inputGroup;

  /// Opens the view with `question`; `onConfirm` runs when the player confirms. Returns false
  /// (with an error line) when the view cannot be opened; the action is then not taken.
  static bool Ask(const std::string& question, std::function<void()> onConfirm);

  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Esc or the controller's B: the same as the cancel button.
  void OnBack() override { Answer(false); }

 private:
  void Answer(bool confirmed);
  std::function<void()> onConfirm_;
};

}  // namespace dispeller
