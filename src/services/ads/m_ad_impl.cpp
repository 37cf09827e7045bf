/*
 * Runs the load, show and reload cycle of ad units, keyed by unit id, on top of the calls a
 * subclass supplies. Loading sets a flag that an `AdLoaded` or `AdLoadedFail` event clears, while
 * the playing flag follows the start, close and show-failed events. The short `OnAdPlatformEvent`
 * forms all forward to the full one, which updates this state before it tells the listener. A
 * close, an expiry or a failed show asks for a new load at once; a failed load waits first.
 */
#include "services/ads/m_ad_impl.h"

#include "platform/engine/log.h"

namespace Zelk {

MAdImpl::MAdImpl(engine::Component* behaviour) {
  if (behaviour) mBehaviour = behaviour->RefAs<engine::Component>();
}

MAdImpl::~MAdImpl() {
  // A waiting `DelayedLoad` resumes into this object, so each one must be stopped before the maps
  // and the object go away.
  for (auto& [unit, handle] : isAdRequestingDelayed)
    if (engine::Component* b = mBehaviour.get()) b->StopCoroutine(handle);
}

std::string MAdImpl::UnitOf(MAdType adType) const {
  auto it = _DefaultAdUnitId.find(adType);
  return it == _DefaultAdUnitId.end() ? std::string() : it->second;
}

bool MAdImpl::IsLoading(const std::string& adUnitId) const {
  auto it = isAdLoading.find(adUnitId);
  return it != isAdLoading.end() && it->second;
}

bool MAdImpl::IsPlaying(const std::string& adUnitId) const {
  auto it = isAdPlaying.find(adUnitId);
  return it != isAdPlaying.end() && it->second;
}

bool MAdImpl::HasDelayedLoad(const std::string& adUnitId) const {
  return isAdRequestingDelayed.count(adUnitId) > 0;
}

void MAdImpl::LoadAd(MAdType adType) { LoadAd(adType, UnitOf(adType), false); }

bool MAdImpl::IsAdLoaded(MAdType adType) { return IsAdLoadedImpl(adType, UnitOf(adType)); }

bool MAdImpl::ShowAd(MAdType adType, const std::string& adUserId) {
  return ShowAd(adType, UnitOf(adType), adUserId);
}

bool MAdImpl::HideAd(MAdType adType) {
  HideAdImpl(adType, UnitOf(adType));
  return true;
}

void MAdImpl::CancelDelayedLoad(const std::string& adUnitId) {
  auto it = isAdRequestingDelayed.find(adUnitId);
  if (it == isAdRequestingDelayed.end()) return;
  if (engine::Component* b = mBehaviour.get()) b->StopCoroutine(it->second);
  isAdRequestingDelayed.erase(it);
}

// Returns true when a load was started or scheduled, and false when the unit is already loaded,
// loading or, for a delayed request, already waiting.
bool MAdImpl::LoadAd(MAdType adType, const std::string& adUnitId, bool dealy) {
  if (IsAdLoadedImpl(adType, adUnitId) || IsLoading(adUnitId)) return false;
  if (!dealy) {
    CancelDelayedLoad(adUnitId);
    // Set before the network call, so that a result reported from inside `LoadAdImpl` clears the
    // flag instead of being overwritten by it.
    isAdLoading[adUnitId] = true;
    LoadAdImpl(adType, adUnitId);
    return true;
  }
  if (HasDelayedLoad(adUnitId)) return false;
  engine::Component* behaviour = mBehaviour.get();
  if (!behaviour) {
    engine::Log::Error("广告重新加载无法安排：没有服务组件 " + adUnitId);
    return false;
  }
  isAdRequestingDelayed[adUnitId] = behaviour->StartCoroutine(DelayedLoad(adType, adUnitId));
  return true;
}

// The unit id is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the wait.
engine::Routine MAdImpl::DelayedLoad(MAdType adType, std::string adUnitId) {
  co_await engine::WaitSeconds(interstitialRequestDelay);
  // Erased first, because `LoadAd` cancels a waiting entry and would otherwise stop the very
  // routine that is running here.
  isAdRequestingDelayed.erase(adUnitId);
  LoadAd(adType, adUnitId, false);
}

bool MAdImpl::ShowAd(MAdType adType, const std::string& adUnitId, const std::string& adUserId) {
  engine::Log::Info("ShowAd " + adUnitId);
  if (IsPlaying(adUnitId)) return false;
  // Stored before the loaded check, so that the `AdNotReady` event below already carries this
  // request's tag. A request refused because the unit is playing never gets here, which leaves the
  // running advert's tag intact.
  _userData[adUnitId] = adUserId;
  if (IsAdLoadedImpl(adType, adUnitId)) {
    ShowAdImpl(adType, adUnitId);
    return true;
  }
  OnAdPlatformEvent(adType, MAdEvent::AdNotReady, adUnitId);
  return false;
}

void MAdImpl::OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId) {
  OnAdPlatformEvent(adType, adEvent, adUnitId, std::string(), nullptr);
}
void MAdImpl::OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                                const std::string& error) {
  OnAdPlatformEvent(adType, adEvent, adUnitId, error, nullptr);
}
void MAdImpl::OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                                const IAdInfo* adInfo) {
  OnAdPlatformEvent(adType, adEvent, adUnitId, std::string(), adInfo);
}

void MAdImpl::OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                                const std::string& error, const IAdInfo* adInfo) {
  auto tagIt = _userData.find(adUnitId);
  // Copied, because the entry can be replaced by a new show or erased while the event is handled.
  std::string tag = tagIt == _userData.end() ? std::string() : tagIt->second;
  engine::Log::Error(std::string("OnAdPlatformEvent: adType:") + ToString(adType) + ", adEvent:" +
                     ToString(adEvent) + ", adUnitId:" + adUnitId + ", adUserId:" + tag);
  IAdPlatformListener* listener = listener1;
  switch (adEvent) {
    case MAdEvent::AdNotReady:
      if (listener) listener->onAdNotReady(adType, adUnitId, tag);
      break;
    case MAdEvent::AdLoaded:
      isAdLoading[adUnitId] = false;
      if (listener) listener->onAdLoaded(adType, adUnitId);
      break;
    case MAdEvent::AdLoadedFail:
      isAdLoading[adUnitId] = false;
      // The loading flag has to be false by now, or `LoadAd` would take the unit as still loading
      // and schedule no retry.
      LoadAd(adType, adUnitId, true);
      if (listener) listener->AdLoadedFail(adType, adUnitId, error);
      break;
    case MAdEvent::AdStart:
      isAdPlaying[adUnitId] = true;
      if (listener) listener->onAdStart(adType, adUnitId, tag, adInfo);
      break;
    case MAdEvent::AdShowFailed:
      // A failed show leaves the unit not playing; it must be showable once reloaded.
      isAdPlaying[adUnitId] = false;
      LoadAd(adType, adUnitId, false);
      if (listener) listener->onAdShowFailed(adType, adUnitId, tag, error);
      break;
    case MAdEvent::AdExpired:
      LoadAd(adType, adUnitId, false);
      break;
    case MAdEvent::AdClose:
      isAdPlaying[adUnitId] = false;
      // Playing is cleared and the reload requested before the listener hears of the close, so a
      // callback that asks for the same unit again is not refused as playing.
      LoadAd(adType, adUnitId, false);
      if (listener) listener->onAdClosed(adType, adUnitId, tag);
      break;
    case MAdEvent::AdReward:
      if (listener) listener->onAdRewarded(adType, adUnitId, tag, adInfo);
      // The reward ends the tag's use: a close arriving afterwards for the same unit reaches the
      // listener with an empty tag.
      _userData.erase(adUnitId);
      break;
    case MAdEvent::AdClick:
    case MAdEvent::AdRevenuePaid:
      break;
  }
}

void MAdImpl::OnInit() {
  if (listener1) listener1->onInit();
}

}  // namespace Zelk
