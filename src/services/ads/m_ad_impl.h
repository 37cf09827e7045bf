#pragma once
#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "services/ads/m_ad_type.h"

namespace Zelk {

/// One ad network behind the manager: keeps each unit's loading and playing state, loads (and
/// retries a failed load after `interstitialRequestDelay` seconds), shows and hides, and turns
/// the network's notifications into one stream of `MAdEvent`s for its listener.
class MAdImpl {
 public:
  /// `behaviour` runs the waiting routines (delayed loads); may be null, then failed loads are
  /// not retried.
  explicit MAdImpl(engine::Component* behaviour);
  virtual ~MAdImpl();

  void SetListener(IAdPlatformListener* listener) { listener1 = listener; }
  /// Starts the network once the owner holds this implementation and listens to it (a network
  /// may report itself ready, and the first loads start, at once).
  virtual void Start() {}
  /// Loads the type's unit without delay.
  void LoadAd(MAdType adType);
  bool IsAdLoaded(MAdType adType);
  /// Shows the type's unit with the request tag.
  bool ShowAd(MAdType adType, const std::string& adUserId);
  bool HideAd(MAdType adType);

  virtual void LoadAdImpl(MAdType adType, const std::string& adUnitId) = 0;
  virtual bool IsAdLoadedImpl(MAdType adType, const std::string& adUnitId) = 0;
  virtual void HideAdImpl(MAdType adType, const std::string& adUnitId) = 0;
  virtual void ShowAdImpl(MAdType adType, const std::string& adUnitId) = 0;
  virtual void EnableDebug() = 0;
  /// Empty on purpose: an implementation whose SDK cares about pauses overrides it.
  virtual void OnApplicationPause(bool isPaused) { (void)isPaused; }
  void OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId);
  void OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                         const std::string& error);
  void OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                         const IAdInfo* adInfo);
  virtual void OnAdPlatformEvent(MAdType adType, MAdEvent adEvent, const std::string& adUnitId,
                                 const std::string& error, const IAdInfo* adInfo);
  virtual void OnInit();

  /// Unit id of a type; empty when the type has none.
  std::string UnitOf(MAdType adType) const;
  bool IsLoading(const std::string& adUnitId) const;
  bool IsPlaying(const std::string& adUnitId) const;
  bool HasDelayedLoad(const std::string& adUnitId) const;

  std::map<MAdType, std::string> _DefaultAdUnitId;
  std::map<std::string, std::string> _userData;
  std::map<std::string, engine::RoutineHandle> isAdRequestingDelayed;
  std::map<std::string, bool> isAdLoading;
  std::map<std::string, bool> isAdPlaying;
  /// Seconds of engine time before a failed load is tried again.
  float interstitialRequestDelay = 10;
  engine::Ref<engine::Component> mBehaviour;
  IAdPlatformListener* listener1 = nullptr;

 protected:
  bool ShowAd(MAdType adType, const std::string& adUnitId, const std::string& adUserId);
  bool LoadAd(MAdType adType, const std::string& adUnitId, bool dealy);

 private:
  engine::Routine DelayedLoad(MAdType adType, std::string adUnitId);
  void CancelDelayedLoad(const std::string& adUnitId);
};

}  // namespace Zelk
