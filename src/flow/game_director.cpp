#include "flow/game_director.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "flow/game_manager.h"
#include "flow/run_reset.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "profile/player.h"
#include "services/sdk.h"
#include "view/ui_manager.h"
#include "view/view_ani_type.h"

namespace dispeller {

void GameDirector::ReadChapter() { chapter = Player::Instance().playerInfo.Chapter; }

void GameDirector::Start() {
  ReadChapter();
  if (!listening_) {
    GamingEventManager& events = GamingEventManager::Instance();
    events.RegisterEvent("GameOver", [this](const ParamArgs& args) { OnGameOver(args); });
    events.RegisterEvent("GameEnd", [this](const ParamArgs& args) { OnGameEnd(args); });
    listening_ = true;
  }
  UIManager::Instance().OpenView("MainView", 40, {chapter});
}

void GameDirector::OnGameOver(const ParamArgs& args) {
  const bool won = ParamArg(args, 0, false, "GameOver");
  const bool fakeDeath = ParamArg(args, 1, false, "GameOver");
  // The end of a run is handled once: a second "GameOver" (a test key, a late death) while the
  // end screen is up, or once the run is being torn down, changes nothing.
  if (tearingDown_ || UIManager::Instance().IsShowing("ChapterEndView")) {
    EasyLogger::Log(std::string("本局已结束，忽略重复的 GameOver：") + (won ? "胜利" : "失败"));
    return;
  }
  EasyLogger::Log(std::string("游戏结束 : ") + (won ? "True" : "False"));
  if (won) {
    AudioManager::Instance().PlaySound("Victory", false);
    // The next chapter unlocks; replaying an easier chapter never locks a later one again.
    chapter += 1;
    int32_t& unlocked = Player::Instance().playerInfo.Chapter;
    unlocked = std::max(unlocked, chapter);
    Player::Instance().Save();
  } else {
    AudioManager::Instance().PlaySound("Fail", false);
  }
  TimeManager::Instance().Pause("ChapterEndView");
  UIManager::Instance().OpenViewAni("ChapterEndView", 60, ViewAniType::Normal, {won, fakeDeath});
}

void GameDirector::OnGameEnd(const ParamArgs& args) {
  isRetry = ParamArg(args, 0, false, "GameEnd");
  EndGame(isRetry, ParamArg(args, 1, false, "GameEnd"));
}

void GameDirector::EndGame(bool retry, bool isVictory) {
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->UpdateLog("stage_end", {});
  tearingDown_ = true;
  UpdateManager::Instance()->LateDoEndOfFrame([this, isVictory] { Teardown(isVictory); }, 0);
  isRetry = retry;
}

void GameDirector::Teardown(bool isVictory) {
  tearingDown_ = false;
  // Strict order: views and the per-run managers, then the profile.
  ResetRunState(RunFigures::Save);
  Player::Instance().Save();
  if (isRetry) {
    GameManager::Instance()->StartGame(chapter);
    return;
  }
  EasyLogger::Log("游戏结束，返回主界面");
  AudioManager::Instance().ChangeBGM("MainBGM");
  UIManager::Instance().OpenView("MainView", 40, {chapter, isVictory});
}

}  // namespace dispeller
