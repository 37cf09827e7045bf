#include "ui/gaming_view.h"

#include <cmath>

#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "profile/statistics.h"
#include "ui/audio_manager.h"

namespace dispeller {

void GamingView::Awake() {
  BaseView::Awake();
  if (auto* bar = progressBar.get()) {
    progressBarRT = bar->gameObject()->ref();
    progressBarMaxLength = bar->gameObject()->Size().x;
  }
  SetProgressBar(0);
  if (auto* item = SkillItemObj.get()) item->SetActive(false);
  if (auto* item = BonusItemObj.get()) item->SetActive(false);
  if (auto* icon = BossIcon.get()) icon->SetActive(false);
  if (auto* banner = BossIncoming.get()) banner->gameObject()->SetActive(false);
}

void GamingView::Open(const ParamArgs&) { gameObject()->SetActive(true); }

void GamingView::Close() { gameObject()->SetActive(false); }

void GamingView::Update() {
  if (auto* t = Txt_Time.get()) t->text = TimeManager::ToViewTimeStr();
  if (auto* t = Txt_Coin.get()) t->text = std::to_string(Statistics::Instance().Gold);
}

void GamingView::SetProgressBar(float progress) {
  if (auto* t = Txt_Progress.get())
    t->text = std::to_string(static_cast<long long>(std::floor(progress * 100))) + "%";
  if (auto* bar = progressBarRT.get()) bar->rect.sizeDelta.x = progressBarMaxLength * progress;
}

void GamingView::CreateBossIconUI(float progress) {
  engine::GameObject* icon = BossIcon.get();
  engine::GameObject* track = icon ? icon->parent() : nullptr;
  if (!track) {
    EasyLogger::LogError("CreateBossIconUI 失败：BossIcon 为空");
    return;
  }
  engine::GameObject* mark = engine::Instantiate(kBossIconTemplate, track);
  if (!mark) return;  // the engine has logged the missing template
  mark->SetActive(true);
  mark->rect.anchoredPosition = {track->Size().x * progress, 0};
}

void GamingView::ShowBossIncoming() {
  ActiveManager* scheduler = ActiveManager::Instance();
  // Its removal hides the banner; the new blinking shows it again below.
  if (scheduler) scheduler->RemoveActive(bossIncomingFunc);
  bossIncomingFunc.clear();
  engine::CanvasGroup* banner = BossIncoming.get();
  if (banner) banner->gameObject()->SetActive(true);
  AudioManager::Instance().PlaySound("BossIncoming");
  if (!scheduler || !banner) {
    EasyLogger::LogError("ShowBossIncoming：ActiveManager 或 BossIncoming 为空，警告不会闪烁");
    return;
  }
  const float start = TimeManager::time;
  engine::Ref<engine::CanvasGroup> group = banner->RefAs<engine::CanvasGroup>();
  bossIncomingFunc = scheduler->JoinTimedPerFrame([group, start] {
    if (auto* g = group.get()) g->alpha = 1 - std::fabs(std::fmod(TimeManager::time - start, 1.0f) - 0.5f);
  }, ActiveType::GUI, 5);
  scheduler->SetActiveOnRemove(bossIncomingFunc, [group] {
    if (auto* g = group.get()) g->gameObject()->SetActive(false);
  });
}

}  // namespace dispeller
