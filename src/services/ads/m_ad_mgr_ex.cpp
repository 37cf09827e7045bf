/*
 * Wraps the base manager's requests with ad passes, a cooldown between interstitials, a fallback
 * for rewarded adverts and tracking. A pass or a running cooldown runs the caller's callback at
 * once and returns true without an advert. Otherwise the callback is wrapped, so that the second
 * tracking call and the cooldown start when the base manager runs it.
 */
#include "services/ads/m_ad_mgr_ex.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"

namespace Zelk {

namespace {
void TrackAd(bool isRv, bool isOk, const std::string& placement) {
  if (auto& track = MAdHooks::Get().trackAdEvent) track(isRv, isOk, placement);
}
void TrackState(const char* state, const std::string& placement, bool watched) {
  if (auto& track = MAdHooks::Get().trackAdTrackingEvent) track(state, placement, watched);
}
// A key never stored reads as 0, so a pass is off until it is switched on.
bool StoredFlag(const char* key) { return platform::Prefs::Instance().GetInt(key, 0) == 1; }
void StoreFlag(const char* key, bool value) {
  platform::Prefs::Instance().SetInt(key, value ? 1 : 0);
  platform::Prefs::Instance().Save();
}
}  // namespace

bool MAdMgrEx::IsIVPass() { return StoredFlag(kIVPassKey); }
bool MAdMgrEx::IsRVPass() { return StoredFlag(kRVPassKey); }
void MAdMgrEx::SetIVPass(bool value) { StoreFlag(kIVPassKey, value); }
void MAdMgrEx::SetRVPass(bool value) { StoreFlag(kRVPassKey, value); }

void MAdMgrEx::Init(engine::Component* behaviour, const std::string& userID) {
  MAdMgr::Init(behaviour, userID);
  if (auto& addSwitch = MAdHooks::Get().addDebugSwitch) {
    addSwitch("插屏免广告", &MAdMgrEx::IsIVPass, &MAdMgrEx::SetIVPass);
    addSwitch("激励免广告", &MAdMgrEx::IsRVPass, &MAdMgrEx::SetRVPass);
  }
}

bool MAdMgrEx::ShowRewarded(Callback callback, const std::string& des) {
  isRVShownAsIV = false;
  if (IsRVPass()) {
    if (callback) callback();
    return true;
  }
  // `callback` and `des` are captured by value because the reward arrives after this method has
  // returned.
  bool shown = MAdMgr::ShowRewarded([callback, des] {
    if (callback) callback();
    TrackState("RV_OK", des, true);
  });
  if (shown) {
    TrackAd(true, true, des);
    TrackState("RV_OK", des, false);
    return true;
  }
  bool fallback = ShowRIV([callback, des] {
    if (callback) callback();
    TrackState("RV_to_IV", des, true);
  });
  isRVShownAsIV = fallback;
  if (fallback) TrackState("RV_to_IV", des, false);
  TrackState("RV_NoFill", des, false);
  TrackAd(true, false, des);
  // False means no rewarded advert was shown, even if an interstitial was accepted in its place;
  // `isRVShownAsIV` tells the two apart, and the callback can still run when that one closes.
  return false;
}

bool MAdMgrEx::ShowInterstitial(Callback callback, const std::string& des) {
  if (IsIVPass()) {
    if (callback) callback();
    return true;
  }
  if (isIVCD) {
    if (callback) callback();
    engine::Log::Error("插屏CD还剩下： " + std::to_string(curTimes));
    TrackState("IV_InCold", des, true);
    return true;
  }
  bool shown = MAdMgr::ShowInterstitial([this, callback, des] {
    if (callback) callback();
    StartCooldown();
    TrackState("IV_OK", des, true);
  });
  TrackState(shown ? "IV_OK" : "IV_NoFill", des, false);
  TrackAd(false, shown, des);
  return shown;
}

void MAdMgrEx::StartCooldown() {
  engine::Component* behaviour = _behaviour.get();
  if (!behaviour) {
    engine::Log::Error("插屏CD无法开始：没有服务组件");
    return;
  }
  // Two routines would both count `curTimes` down, so a wait of 10 would end after about 5
  // seconds.
  if (isIVCD) behaviour->StopCoroutine(cooldown_);
  // Set before the start, because with an interval of 0 the routine clears the flag without
  // waiting.
  isIVCD = true;
  cooldown_ = behaviour->StartCoroutine(Cooldown());
}

engine::Routine MAdMgrEx::Cooldown() {
  auto& interval = MAdHooks::Get().ivInterval;
  // The interval is read anew for each cooldown. With 3, `curTimes` goes 3, 2, 1, 0 over three
  // one-second waits, and then interstitials are allowed again.
  curTimes = interval ? interval() : 10;
  while (curTimes > 0) {
    co_await engine::WaitSeconds(1);
    --curTimes;
  }
  isIVCD = false;
}

}  // namespace Zelk
