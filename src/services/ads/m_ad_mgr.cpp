/*
 * Passes ad requests to one network implementation and routes its events back to the stored
 * callbacks by request tag. `Init` has to run first; until then the show calls return false or do
 * nothing. "IV" has its own callback slot, while "RV" and "RIV" share `rvCallBack`. The event that
 * runs a callback differs by tag: a close for "IV" and "RIV", the reward for "RV", and for "IV"
 * also a missing or failed advert.
 */
#include "services/ads/m_ad_mgr.h"

#include "platform/engine/log.h"
#include "services/ads/m_max_ad_impl.h"

namespace Zelk {

MAdHooks& MAdHooks::Get() {
  static MAdHooks hooks;
  return hooks;
}

MAdMgr::~MAdMgr() = default;

void MAdMgr::Init(engine::Component* behaviour, const std::string& userID) {
  if (behaviour) _behaviour = behaviour->RefAs<engine::Component>();
  IsInit = true;
  MAdHooks& hooks = MAdHooks::Get();
  // The button's action captures `this`, so the manager has to outlive the button.
  if (hooks.addDebugButton) hooks.addDebugButton("广告测试切换", [this] { EnableDebug(); });
  MMaxAdConfig config = hooks.config ? hooks.config() : MMaxAdConfig{};
  if (!config.Vaild) engine::Log::Error("广告配置缺失：没有广告中介的配置");
  _adMgr = CreateImpl(behaviour, config, userID);
  // `onInit` loads nothing while `_adMgr` is null, and events skip a null listener, so both must
  // be in place before `Start`.
  _adMgr->SetListener(this);
  _adMgr->Start();
}

std::unique_ptr<MAdImpl> MAdMgr::CreateImpl(engine::Component* behaviour,
                                            const MMaxAdConfig& config, const std::string& userID) {
  return std::make_unique<MMaxAdImpl>(behaviour, config, userID);
}

// The slot is emptied before the call, so a callback runs once and may itself store a new one by
// making another request.
void MAdMgr::RunAndClear(Callback& callback) {
  Callback run = std::move(callback);
  callback = nullptr;
  if (run) run();
}

bool MAdMgr::ShowInterstitial(Callback callback) {
  // Stored before the request, because a unit that is not loaded reports `AdNotReady` from inside
  // the call, and the callback then runs before false is returned.
  ivCallBack = std::move(callback);
  return ShowInterstitial(std::string("IV"));
}

bool MAdMgr::ShowRewarded(Callback callback) {
  if (!ShowRewarded(std::string("RV"))) return false;
  // Stored only once the show is accepted, so a refused request leaves the slot as it was.
  rvCallBack = std::move(callback);
  return true;
}

bool MAdMgr::ShowRIV(Callback callback) {
  // Uses the interstitial unit; only the tag "RIV" makes its close run `rvCallBack` instead of
  // `ivCallBack`.
  if (!ShowInterstitial(std::string("RIV"))) return false;
  rvCallBack = std::move(callback);
  return true;
}

bool MAdMgr::ShowInterstitial(const std::string& adUserId) {
  return _adMgr && _adMgr->ShowAd(MAdType::Interstitial, adUserId);
}

bool MAdMgr::ShowRewarded(const std::string& adUserId) {
  return _adMgr && _adMgr->ShowAd(MAdType::Rewarded, adUserId);
}

void MAdMgr::ShowBanner() {
  if (_adMgr) _adMgr->ShowAd(MAdType::Banner, "Banner");
}
void MAdMgr::HideBanner() {
  if (_adMgr) _adMgr->HideAd(MAdType::Banner);
}
void MAdMgr::ShowMRec() {
  if (_adMgr) _adMgr->ShowAd(MAdType::MRec, "MRec");
}
void MAdMgr::HideMRec() {
  if (_adMgr) _adMgr->HideAd(MAdType::MRec);
}

void MAdMgr::ClearCallBack() {
  ivCallBack = nullptr;
  rvCallBack = nullptr;
}

void MAdMgr::EnableDebug() {
  if (_adMgr) _adMgr->EnableDebug();
}

void MAdMgr::OnApplicationPause(bool isPaused) {
  if (_adMgr) _adMgr->OnApplicationPause(isPaused);
}

void MAdMgr::onInit() {
  if (!_adMgr) return;
  _adMgr->LoadAd(MAdType::Interstitial);
  _adMgr->LoadAd(MAdType::Rewarded);
}

void MAdMgr::onAdLoaded(MAdType, const std::string&) {}
void MAdMgr::AdLoadedFail(MAdType, const std::string&, const std::string&) {}

namespace {
void ShowTip(const std::string& code, const std::string& extra, const std::string& debug) {
  MAdHooks& hooks = MAdHooks::Get();
  if (hooks.showErrorTip)
    hooks.showErrorTip(code, extra, debug);
  else
    engine::Log::Error("广告错误 " + code + " " + extra + " " + debug);
}
std::string Details(MAdType type, const std::string& unit, const std::string& tag) {
  return std::string(ToString(type)) + " " + unit + " " + tag;
}
}  // namespace

void MAdMgr::onAdNotReady(MAdType adType, const std::string& adUnitId,
                          const std::string& adUserId) {
  // "RV" is passed over in silence, which lets a caller try `ShowRIV` next; the tip appears only
  // if that has no advert either.
  if (adUserId == "IV")
    RunAndClear(ivCallBack);
  else if (adUserId == "RIV")
    ShowTip("AdNotReady", "", Details(adType, adUnitId, adUserId));
}

void MAdMgr::onAdStart(MAdType, const std::string&, const std::string&, const IAdInfo* adInfo) {
  if (!adInfo) return;
  for (auto& subscriber : AdImpressionEvent)
    if (subscriber) subscriber(*adInfo);
}

void MAdMgr::onAdClosed(MAdType, const std::string&, const std::string& adUserId) {
  if (adUserId == "IV")
    RunAndClear(ivCallBack);
  else if (adUserId == "RIV")
    RunAndClear(rvCallBack);
}

void MAdMgr::onAdRewarded(MAdType, const std::string&, const std::string& adUserId,
                          const IAdInfo*) {
  // A rewarded advert closed without a reward event never runs the callback, since `onAdClosed`
  // ignores "RV".
  if (adUserId == "RV") RunAndClear(rvCallBack);
}

void MAdMgr::onAdShowFailed(MAdType adType, const std::string& adUnitId,
                            const std::string& adUserId, const std::string& error) {
  ShowTip("AdShowFail", error, Details(adType, adUnitId, adUserId));
  if (adUserId == "IV") {
    Callback run = ivCallBack;
    if (run) run();
  }
  // `rvCallBack` is dropped without running, so a failed show grants no reward.
  ClearCallBack();
}

}  // namespace Zelk
