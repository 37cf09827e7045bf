/*
 * Imitates an ad network: random draws decide loads, readiness, shows and rewards, and the results
 * leave through the same OnAdPlatformEvent stream that the mediation implementation uses. Start
 * and ShowAdImpl launch coroutines on the services component through Run, which keeps their
 * handles so that the destructor can stop them. A full-screen show goes from AdStart to AdClose
 * and perhaps AdReward, or ends at once with AdShowFailed.
 */
#include "services/ads/m_stub_ad_impl.h"

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "services/ads/m_ad_mgr.h"

namespace Zelk {
namespace {

void Tip(const std::string& text) {
  if (auto& show = MAdHooks::Get().showTip) {
    show(text);
  } else {
    engine::Log::Info("ShowTip:" + text);
  }
}

// "{0}" of the tip texts is the ad type's name.
std::string Format(const char* pattern, MAdType type) {
  std::string text = pattern;
  // Only the first placeholder is replaced; a pattern without one comes back unchanged.
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, ToString(type));
  return text;
}

}  // namespace

MStubAdImpl::MStubAdImpl(engine::Component* behaviour, std::string userID)
    : MAdImpl(behaviour), userID_(std::move(userID)) {
  _DefaultAdUnitId[MAdType::Interstitial] = "IVDefault";
  _DefaultAdUnitId[MAdType::Rewarded] = "RVDefault";
  _DefaultAdUnitId[MAdType::Banner] = "BDefault";
  _DefaultAdUnitId[MAdType::MRec] = "MDefault";
}

// The routines use this implementation: they end with it.
MStubAdImpl::~MStubAdImpl() {
  if (engine::Component* behaviour = mBehaviour.get())
    for (const auto& handle : routines_) behaviour->StopCoroutine(handle);
}

// The values 0 to 20 fail, which is 21 of 100, so about one draw in five.
bool MStubAdImpl::FailedDraw() { return engine::Random::Range(0, 100) <= 20; }

void MStubAdImpl::Run(engine::Routine routine) {
  engine::Component* behaviour = mBehaviour.get();
  if (!behaviour) {
    engine::Log::Error("MStubAdImpl: no services component to run on");
    return;
  }
  routines_.push_back(behaviour->StartCoroutine(std::move(routine)));
}

void MStubAdImpl::Start() {
  engine::Log::Info("MStubAdImpl userId:" + userID_);
  Run(InitLater());
}

engine::Routine MStubAdImpl::InitLater() {
  co_await engine::WaitSeconds(1);
  OnInit();
}

void MStubAdImpl::LoadAdImpl(MAdType adType, const std::string& adUnitId) {
  if (FailedDraw())
    OnAdPlatformEvent(adType, MAdEvent::AdLoadedFail, adUnitId, std::string("stub load failed"));
  else
    OnAdPlatformEvent(adType, MAdEvent::AdLoaded, adUnitId);
}

bool MStubAdImpl::IsAdLoadedImpl(MAdType adType, const std::string&) {
  // A true answer does not bind the show that follows, since Play draws again. MRec takes a draw
  // here, unlike the banner.
  return adType == MAdType::Banner || !FailedDraw();
}

void MStubAdImpl::HideAdImpl(MAdType adType, const std::string&) {
  Tip(Format("假装 {0} 隐藏了", adType));
}

void MStubAdImpl::ShowAdImpl(MAdType adType, const std::string& adUnitId) {
  Run(Play(adType, adUnitId));
}

// The unit id is taken by value because the coroutine uses it after its waits, when the caller's
// string may be gone.
engine::Routine MStubAdImpl::Play(MAdType adType, std::string adUnitId) {
  if (adType == MAdType::Banner || adType == MAdType::MRec) {
    Tip(Format("假装 {0} 显示出来了", adType));
    co_return;
  }
  if (FailedDraw()) {
    Tip(Format("{0} 播放失败", adType));
    OnAdPlatformEvent(adType, MAdEvent::AdShowFailed, adUnitId, std::string("stub show failed"));
    co_return;
  }
  Tip(Format("假装 {0} 开始播放", adType));
  OnAdPlatformEvent(adType, MAdEvent::AdStart, adUnitId);
  co_await engine::WaitSeconds(2);
  Tip(Format("假装 {0} 播放结束", adType));
  OnAdPlatformEvent(adType, MAdEvent::AdClose, adUnitId);
  co_await engine::WaitSeconds(1);
  // A reward comes 3 s after the start, 2 s of play plus 1 s after AdClose, so a listener must not
  // treat the close as the final word on the reward.
  if (adType != MAdType::Rewarded) co_return;
  if (!FailedDraw()) {
    Tip("恭喜, 获得奖励成功");
    OnAdPlatformEvent(adType, MAdEvent::AdReward, adUnitId);
  } else {
    Tip("很抱歉, 本次视频没有获得奖励");
  }
}

void MStubAdImpl::EnableDebug() { engine::Log::Error("ADSDKEnableDebug"); }

}  // namespace Zelk
