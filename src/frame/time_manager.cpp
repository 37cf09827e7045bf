/*
 * Keeps a pausable, scalable clock on top of engine time and formats its values as text.
 * StartUpdate hands timeUpdate to the scheduler, and each step adds the scaled engine time since
 * the previous step. Pausing only clears a flag that the next step reads. Named holders collect in
 * a set, and the clock is released when the last one lets go.
 */
#include "frame/time_manager.h"

#include <cmath>
#include <limits>

#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace dispeller {
namespace {
// Whole seconds of a clock value; negative or unreadable values show as 0.
long long WholeSeconds(float t) {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(t > 0)) return 0;
  // The cap keeps the cast below inside the range of long long; an infinite float stops here too.
  if (t >= 9.0e15f) return 9000000000000000LL;
  return static_cast<long long>(std::floor(t));
}

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

void TimeManager::Init() {
  isUpdating = updating = false;
  holders_.clear();
  time = 0;
  deltaTime = engine::Time::deltaTime;
}

void TimeManager::OnGameEnd() { Init(); }

void TimeManager::StartUpdate() {
  // Stamped before the first step, so that step measures from the start and not from an older
  // stamp.
  trueTime = engine::Time::time;
  if (ActiveManager* scheduler = ActiveManager::Instance()) {
    scheduler->AddTimeUpdate([] { TimeManager::Instance().timeUpdate(); });
  } else {
    EasyLogger::LogError("TimeManager.StartUpdate：ActiveManager 不存在，游戏时钟不会前进");
  }
  updating = true;
}

void TimeManager::timeUpdate() {
  double now = engine::Time::time;
  if (updating) {
    // The subtraction is done in double and narrowed afterwards. Stamps 10.0 and 10.5 at timeScale
    // 2 add 1 game second.
    deltaTime = static_cast<float>((now - trueTime) * timeScale);
    time += deltaTime;
  } else {
    deltaTime = 0;
  }
  isUpdating = updating;
  // Stamped while paused too, so the first step after a resume adds one frame and not the whole
  // pause.
  trueTime = now;
}

void TimeManager::Pause() {
  updating = false;
  engine::Log::Info("暂停！自游戏启动运行了 " +
                    EasyLogger::FloatText(static_cast<float>(trueTime)) + " 秒，未暂停部分：" +
                    EasyLogger::FloatText(time) + " 秒");
  // The stamp of the last clock step, not the exact moment of the call; Resume subtracts it to log
  // the pause length.
  lastActiveTime = trueTime;
  PauseAllAnimitions();
  if (PauseWalkSound) PauseWalkSound(true);
}

void TimeManager::Pause(const std::string& holder) {
  holders_.insert(holder);
  // A further holder only joins the set, so lastActiveTime keeps the moment the pause began.
  if (updating) Pause();
}

void TimeManager::Resume(const std::string& holder) {
  holders_.erase(holder);
  if (holders_.empty()) Resume();
}

void TimeManager::Resume() {
  holders_.clear();
  // Only the log line depends on having been paused; the steps below run either way.
  if (!updating)
    engine::Log::Info("恢复暂停！本次暂停 " +
                      EasyLogger::FloatText(static_cast<float>(trueTime - lastActiveTime)) + " 秒");
  updating = true;
  ResumeAllAnimitions();
  if (PauseWalkSound) PauseWalkSound(false);
}

void TimeManager::PauseAllAnimitions() {
  if (SetAnimationSpeed) SetAnimationSpeed(0);
}

void TimeManager::ResumeAllAnimitions() {
  if (SetAnimationSpeed) SetAnimationSpeed(1);
}

std::string TimeManager::ToViewTimeStr() { return ToViewTimeStr(time); }
std::string TimeManager::ToNormalTimeStr() { return ToNormalTimeStr(time); }

std::string TimeManager::ToViewTimeStr(float t) {
  long long s = WholeSeconds(t);
  long long m = s / 60;
  long long r = s - 60 * m;
  // 65.9 gives s = 65, m = 1 and r = 5, so the text is "01 : 05".
  std::string text = m > 9    ? std::to_string(m) + " : "
                     : m <= 0 ? "00 : "
                              : "0" + std::to_string(m) + " : ";
  return text + TwoDigits(r);
}

std::string TimeManager::ToNormalTimeStr(float t) {
  long long s = WholeSeconds(t);
  long long h = s / 3600;
  long long rest = s - 3600 * h;
  long long m = rest / 60;
  long long r = rest - 60 * m;
  std::string text = h > 0 ? std::to_string(h) + " : " : "";
  if (m > 0) {
    // Minutes are padded only behind an hour: 65 s starts with "1 : ", 3665 s with "1 : 01 : ".
    text += (h > 0 && m < 10 ? "0" : "") + std::to_string(m) + " : ";
  } else if (h > 0) {
    // Holds the minutes' place when there are hours: 3605.5 s becomes "1 : 00 : 05.500".
    text += "00 : ";
  }
  text += TwoDigits(r);
  // Thousandths of the fraction; one that rounds to a whole second shows as .000 (the seconds
  // are not carried).
  double fraction = t > 0 ? static_cast<double>(t) - static_cast<double>(s) : 0.0;
  long long thousandths = std::llround(fraction * 1000.0);
  if (thousandths <= 0 || thousandths >= 1000) thousandths = 0;
  std::string digits = std::to_string(thousandths);
  // Padded on the left to three digits, so 62 thousandths read ".062".
  return text + "." + std::string(3 - digits.size(), '0') + digits;
}

}  // namespace dispeller
