/*
 * Shows a chapter's name and subtitle and fades them in and out. Close only blocks input and
 * starts the fade; the object stays active until the close animation ends, so the fade can be
 * seen.
 */
#include "ui/chapter_view.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/strings.h"
#include "platform/engine/tween.h"

namespace dispeller {

// Stops a running fade first: closing during the 0.8 s fade-in would otherwise leave two tweens
// writing the same opacity. Without a title group only the title text fades, not the subtitle.
void ChapterView::FadeTitle(float to, float duration) {
  if (auto* group = titleGroup.get()) {
    engine::Tweens::Kill(group->gameObject(), engine::TweenProperty::Alpha);
    engine::Tweens::Fade(group, to, duration);
  } else if (auto* title = Txt_Title.get()) {
    engine::Tweens::Kill(title->gameObject(), engine::TweenProperty::Alpha);
    engine::Tweens::Fade(title, to, duration);
  }
}

void ChapterView::Open(const ParamArgs& args) {
  if (auto* input = inputGroup.get()) input->interactable = input->blocksRaycasts = true;
  gameObject()->SetActive(true);
  const int chapter = ParamArg<int>(args, 0, 1, "ChapterView");
  if (auto* title = Txt_Title.get()) title->text = engine::Strings::Format("chapter.name", {std::to_string(chapter)});
  if (auto* sub = Txt_SubTitle.get()) sub->text = engine::Strings::Format("chapter.subtitle", {std::to_string(chapter)});
  // Starts from invisible on the same target that FadeTitle picks; a reopened card would otherwise
  // begin at its last opacity.
  if (auto* group = titleGroup.get()) group->alpha = 0;
  else if (auto* title = Txt_Title.get()) title->color.a = 0;
  FadeTitle(1, 0.8f);
}

void ChapterView::Close() {
  if (auto* input = inputGroup.get()) input->interactable = input->blocksRaycasts = false;
  FadeTitle(0, 0.4f);
}

void ChapterView::OnCloseAniComplete() { gameObject()->SetActive(false); }

}  // namespace dispeller
