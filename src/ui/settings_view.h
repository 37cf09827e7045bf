#pragma once
#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The settings "SettingsView" (order 70, slides down), opened from the home screen's gear and
/// from the pause menu: music and effects volume, fullscreen, language and damage numbers. Every
/// change is applied and stored at once (`GameSettings`). No arguments.
class SettingsView : public BaseView {
 public:
  static constexpr const char* kViewName = "SettingsView";
  static constexpr int kOrder = 70;

  engine::Ref<engine::Button> Btn_MusicDown;
  engine::Ref<engine::Button> Btn_MusicUp;
  engine::Ref<engine::Text> Txt_MusicValue;
  engine::Ref<engine::Button> Btn_EffectsDown;
  engine::Ref<engine::Button> Btn_EffectsUp;
  engine::Ref<engine::Text> Txt_EffectsValue;
  /// Each of these shows its current value on its child "Text" and switches it when pressed.
  engine::Ref<engine::Button> Btn_Fullscreen;
  engine::Ref<engine::Button> Btn_Language;
  engine::Ref<engine::Button> Btn_DamageNumbers;
  engine::Ref<engine::Button> Btn_Close;
  /// The opacity group on the root: the view takes input only while it is open.
  engine::Ref<engine::CanvasGroup> inputGroup;

  /// Opens the view above whatever is showing.
  static void Show();

  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  void OnCloseAniComplete() override;
  void OnBack() override;

  /// Writes every value label from the current settings.
  void Refresh();

 private:
  void SetTakesInput(bool takesInput);
};

}  // namespace dispeller
