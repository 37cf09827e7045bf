/*
 * Runs the end-of-run screen in stages. Open stores the outcome and hides all contents; when the
 * open animation ends, the title and figures are filled in and revealed by timed tweens, and the
 * buttons follow after 1.5 s. From there EndRun reports the end of the game and closes, while
 * AskRevival closes only after the advert's reward has arrived.
 */
#include "ui/chapter_end_view.h"

#include "audio/audio_manager.h"
#include "frame/easy_logger.h"
#include "frame/engine_time_delay.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/tween.h"
#include "profile/statistics.h"
#include "ui/view_refs.h"

namespace dispeller {
namespace {

// Opacity 0 now, then up to 1 over `duration` once `delay` has passed.
void FadeIn(engine::Graphic* graphic, float delay, float duration) {
  // Callers pass lookup results straight in, so a missing child is simply skipped.
  if (!graphic) return;
  graphic->color.a = 0;
  engine::Tweens::Fade(graphic, 1, duration).SetDelay(delay);
}

}  // namespace

void ChapterEndView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Continue.get()) b->AddListener([this, b] { EndRun(*b); });
  if (auto* b = Btn_Home.get()) b->AddListener([this, b] { EndRun(*b); });
  if (auto* b = Btn_Rebirth.get()) b->AddListener([this] { AskRevival(); });
}

void ChapterEndView::Open(const ParamArgs& args) {
  gameObject()->SetActive(true);
  // EndRun leaves the pressed button disabled and Close merely hides the object, so a view opened
  // again needs its buttons enabled here.
  SetInteractable(Btn_Continue, true);
  SetInteractable(Btn_Home, true);
  SetInteractable(Btn_Rebirth, true);
  isVictory = ParamArg<bool>(args, 0, false, "ChapterEndView");
  isFakeDeath = ParamArg<bool>(args, 1, false, "ChapterEndView");
  SetActive(Img_Victory, false);
  SetActive(Img_Fail, false);
  SetActive(StatisticLayout, false);
  SetActive(Btn_Continue, false);
  SetActive(Btn_Home, false);
  SetActive(Btn_Rebirth, false);
}

void ChapterEndView::Close() { gameObject()->SetActive(false); }

void ChapterEndView::OnOpenAniComplete() {
  PrepareContents();
  PlayReveal();
}

void ChapterEndView::PrepareContents() {
  SetActive(Img_Victory, isVictory);
  SetActive(Img_Fail, !isVictory);
  engine::GameObject* title = (isVictory ? Img_Victory : Img_Fail).get();
  // Chosen anew on each opening, since victory and defeat have separate title objects. A title
  // without an image gives an empty reference, which PlayReveal skips.
  titieImage = title && title->GetComponent<engine::Image>()
                   ? title->GetComponent<engine::Image>()->RefAs<engine::Image>()
                   : engine::Ref<engine::Image>();
  titieText = engine::ComponentRefAt<engine::Text>(title, "Text");
  SetActive(StatisticLayout, true);
  // The order must match `numbers` below: texts and items are paired by index, and both hold four
  // entries.
  StatisticItems = {StatisticItem_Coin, StatisticItem_Kill, StatisticItem_Time, StatisticItem_Level};

  // Brings the figures up to date before they are read.
  Statistics::UpdateData();
  const Statistics& figures = Statistics::Instance();
  const std::string numbers[] = {"×" + std::to_string(figures.Gold),
                                 "×" + std::to_string(figures.KillMonster), figures.SurvivalTimeStr,
                                 std::to_string(figures.EndLevel)};
  for (size_t i = 0; i < StatisticItems.size(); ++i)
    if (auto* num = engine::ComponentAt<engine::Text>(StatisticItems[i].get(), "Txt_Num")) num->text = numbers[i];
}

void ChapterEndView::PlayReveal() {
  if (auto* image = titieImage.get()) {
    FadeIn(image, 0, 0.2f);
    // Starts enlarged and shrinks to normal size over 0.5 s while the fade is done after 0.2 s.
    image->gameObject()->rect.localScale = {1.5f, 1.5f, 1};
    engine::Tweens::Scale(image->gameObject(), 1, 0.5f);
  }
  if (auto* text = titieText.get()) {
    FadeIn(text, 0, 0.2f);
    text->gameObject()->rect.localScale = {1.3f, 1.3f, 1};
    engine::Tweens::Scale(text->gameObject(), 1, 0.5f);
  }
  for (size_t i = 0; i < StatisticItems.size(); ++i) {
    engine::GameObject* item = StatisticItems[i].get();
    // Items start 0.2 s apart, at 0.6, 0.8, 1.0 and 1.2 s, each number 0.1 s after its icon and
    // name. The last number settles at 1.2 + 0.1 + 0.15 = 1.45 s, just before the buttons appear
    // at 1.5 s; more items or longer steps need a later call below.
    const float at = 0.6f + 0.2f * static_cast<float>(i);
    FadeIn(engine::ComponentAt<engine::Image>(item, "Img_Icon"), at, 0.1f);
    FadeIn(engine::ComponentAt<engine::Text>(item, "Txt_Name"), at, 0.1f);
    if (auto* num = engine::ComponentAt<engine::Text>(item, "Txt_Num")) {
      FadeIn(num, at + 0.1f, 0.1f);
      num->gameObject()->rect.localScale = {3, 1, 1};
      engine::Tweens::ScaleX(num->gameObject(), 1, 0.15f).SetDelay(at + 0.1f);
    }
  }
  // The callback holds a plain `this`, so the call is tied to the view's object.
  engine::Tweens::DelayedCall(1.5f, [this] { ShowButtons(); }).SetTarget(gameObject());
}

void ChapterEndView::ShowButtons() {
  // Revival is offered only for a defeat flagged as fake death. A victory shows the continue
  // button even with that flag set, and so does a final defeat.
  if (!isVictory && isFakeDeath) {
    SetActive(Btn_Home, true);
    SetActive(Btn_Rebirth, true);
  } else {
    SetActive(Btn_Continue, true);
  }
}

void ChapterEndView::EndRun(engine::Button& pressed) {
  // Disabled first, so a second press cannot send "GameEnd" again while the screen closes.
  pressed.interactable = false;
  AudioManager::Instance().PlaySound("ButtonClip");
  GamingEventManager::Instance().SendEvent("GameEnd", {false, isVictory});
  CloseSelf();
}

void ChapterEndView::AskRevival() {
  engine::Button* button = Btn_Rebirth.get();
  if (!button) return;
  button->interactable = false;
  AudioManager::Instance().PlaySound("ButtonClip");
  // Usable again shortly: an advert that never pays must not lock the player out.
  LateDoOnEngineTime([ref = Btn_Rebirth] {
    if (auto* b = ref.get()) b->interactable = true;
  }, 0.1f);
  // Calling an empty std::function would throw. The button has already been scheduled to become
  // usable again, so the player can still press it or go home.
  if (!ShowRewardedAdvert) {
    EasyLogger::LogError("复活失败：没有激励广告服务");
    return;
  }
  // The view can be gone by the time the reward arrives, so it is held by reference and checked.
  // Reviving the hero and resuming time do not depend on it.
  ShowRewardedAdvert("Rebirth", [self = RefAs<ChapterEndView>()] {
    if (RebirthHero) RebirthHero();
    else EasyLogger::LogError("复活失败：没有可复活的英雄");
    if (ChapterEndView* view = self.get()) view->CloseSelf();
    // Reached even without a hero function or a view, so a failed revival does not leave out the
    // resume.
    TimeManager::Instance().Resume("ChapterEndView");
  });
}

}  // namespace dispeller
