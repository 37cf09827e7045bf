/*
 * Fills the debug overlay from the scene, the scheduler and the game clock, and lets its button
 * pause and resume that clock. The look of the button follows the clock's state as read in each
 * update, so it also changes when other code stops or starts the clock.
 */
#include "ui/game_info_view.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/audio_manager.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/strings.h"
#include "platform/engine/time.h"

namespace dispeller {
namespace {

// The overlay holds the clock under its own name, so the paused-clock guard sees it on screen.
constexpr const char* kPauseHolder = "GameInfoView";

template <class List>
size_t LiveCount(const List& list) {
  // Empty references are passed over, so the count can be lower than the list's size.
  size_t count = 0;
  for (const auto& ref : list)
    if (ref) ++count;
  return count;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

}  // namespace

std::string GameInfoView::FpsText(float gameDelta) {
  // A zero delta divides to infinity, which the next check catches; 0.02 gives "FPS 50.0".
  const float fps = 1 / gameDelta;
  if (!std::isfinite(fps)) return "FPS ∞";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "FPS %.1f", static_cast<double>(fps));
  return buffer;
}

void GameInfoView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Pause.get()) b->AddListener([this] { TogglePause(); });
}

void GameInfoView::Open(const ParamArgs&) { gameObject()->SetActive(true); }

void GameInfoView::Close() { gameObject()->SetActive(false); }

void GameInfoView::Update() {
  MySceneManager* scene = MySceneManager::Instance();
  // Without a scene both counters read 0.
  SetText(Txt_monsterCont, std::to_string(scene ? LiveCount(scene->monsters) : 0));
  SetText(Txt_expPointCount, std::to_string(scene ? LiveCount(scene->expPoints) : 0));
  if (engine::Time::time - time > kSlowRefresh) {
    time = engine::Time::time;
    SetText(Txt_FPS, FpsText(TimeManager::deltaTime));
    if (ActiveManager* scheduler = ActiveManager::Instance())
      SetText(Txt_ActiveString, scheduler->GetAllActives());
  }
  SetText(Txt_time, TimeManager::ToNormalTimeStr());
  ShowClockState(TimeManager::Instance().updating);
}

void GameInfoView::TogglePause() {
  AudioManager::Instance().PlaySound("ButtonClip");
  TimeManager& clock = TimeManager::Instance();
  if (clock.updating)
    clock.Pause(kPauseHolder);
  else
    clock.Resume(kPauseHolder);
  // The state is read back from the clock and not assumed, so the button shows what the call
  // really left.
  ShowClockState(clock.updating);
}

void GameInfoView::ShowClockState(bool running) {
  const int state = running ? 0 : 1;
  // `Update` calls this every frame; the early return saves the component and string lookups. The
  // initial -1 matches neither state, so the first call gets through.
  if (state == shownState_) return;
  shownState_ = state;
  engine::Button* button = Btn_Pause.get();
  if (!button) return;
  if (auto* look = button->gameObject()->GetComponent<engine::Image>())
    look->color = running ? kRunningColor : kPausedColor;
  if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
    label->text = engine::Strings::Get(running ? "debug.pause" : "debug.resume");
}

}  // namespace dispeller
