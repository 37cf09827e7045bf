#pragma once
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The chapter title card "ChapterView", shown over a darkening backdrop while a run starts
/// (opened and closed with `FadeDark`). Arguments: [chapter (int)].
class ChapterView : public BaseView {
 public:
  engine::Ref<engine::Text> Txt_Title;
  /// "第 N 章" under the title.
  engine::Ref<engine::Text> Txt_SubTitle;
  /// Opacity of the whole title block (title, subtitle, ornaments).
  engine::Ref<engine::CanvasGroup> titleGroup;
  /// Input switch of the whole view.
  engine::Ref<engine::CanvasGroup> inputGroup;

  /// Takes input, shows the view, sets the title and fades it in over 0.8 s.
  void Open(const ParamArgs& args) override;
  /// Stops taking input and fades the title out over 0.4 s; the view hides when the close
  /// animation ends.
  void Close() override;
  /// A title card with nothing to press.
  bool TakesMenuFocus() const override { return false; }
  void OnCloseAniComplete() override;

 private:
  void FadeTitle(float to, float duration);
};

}  // namespace dispeller
