/*
 * Asks a yes/no question and runs the caller's action on a yes. Ask opens the view and then stores
 * the action; both buttons and the back key end in Answer, which closes the view before running
 * it.
 */
#include "ui/confirm_view.h"

#include "audio/audio_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "view/ui_manager.h"

namespace dispeller {

bool ConfirmView::Ask(const std::string& question, std::function<void()> onConfirm) {
  auto* view = dynamic_cast<ConfirmView*>(
      UIManager::Instance().OpenView(kViewName, kOrder, {question}));
  // Null when nothing was opened and also when the opened view is of another type.
  if (!view) {
    EasyLogger::LogError(std::string("确认框无法打开：") + kViewName);
    return false;
  }
  // Must follow OpenView, because Open clears the stored action.
  view->onConfirm_ = std::move(onConfirm);
  return true;
}

void ConfirmView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Confirm.get()) b->AddListener([this] { Answer(true); });
  if (auto* b = Btn_Cancel.get()) b->AddListener([this] { Answer(false); });
}

void ConfirmView::Open(const ParamArgs& args) {
  if (auto* text = Txt_Message.get()) text->text = ParamArg<std::string>(args, 0, "", "ConfirmView");
  // Drops an action left from an earlier question, so it cannot be run by answering this one.
  onConfirm_ = nullptr;
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = true;
  gameObject()->SetActive(true);
}

void ConfirmView::Close() {
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = false;
  gameObject()->SetActive(false);
}

void ConfirmView::Answer(bool confirmed) {
  AudioManager::Instance().PlaySound("ButtonClip");
  // Taken before closing, so a second tap or a reopening cannot run the action again.
  std::function<void()> action = confirmed ? std::move(onConfirm_) : nullptr;
  onConfirm_ = nullptr;
  // Closed before the action runs, so an action that asks another question does not have its new
  // view closed here.
  CloseSelf();
  if (action) action();
}

}  // namespace dispeller
