#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "services/ads/m_ad_impl.h"

namespace Zelk {

/// What the ad managers need from the rest of the services (configuration, tips, debug menu,
/// tracking). The bootstrap points these at its managers; each one unset falls back to an
/// error line, so ads work before and without the other services.
struct MAdHooks {
  /// The mediation record of the configuration.
  std::function<MMaxAdConfig()> config;
  /// Seconds between interstitials.
  std::function<int()> ivInterval;
  /// Shows the error tip `code` ("AdNotReady", "AdShowFail") with an extra text and debug details.
  std::function<void(const std::string& code, const std::string& extra, const std::string& debug)>
      showErrorTip;
  /// Shows a plain tip (the simulated network's "假装 …" texts).
  std::function<void(const std::string& text)> showTip;
  /// Adds a button to the debug menu.
  std::function<void(const std::string& name, std::function<void()> action)> addDebugButton;
  /// Adds a switch to the debug menu, shown with the getter's value.
  std::function<void(const std::string& name, std::function<bool()> get,
                     std::function<void(bool)> set)>
      addDebugSwitch;
  /// "ad" (isOk) or "noads" with the placement; isRv picks the type.
  std::function<void(bool isRv, bool isOk, const std::string& placement)> trackAdEvent;
  /// "ad_analysis" with the state's name ("RV_OK", "RV_NoFill", "IV_OK", "IV_NoFill",
  /// "RV_to_IV", "IV_InCold").
  std::function<void(const std::string& adState, const std::string& placement,
                     bool hasWatchVideoBack)>
      trackAdTrackingEvent;

  static MAdHooks& Get();
};

/// The ad manager: starts the implementation, offers one request per ad type, hands each
/// result to the caller's callback by request tag ("IV", "RV", "RIV", "Banner", "MRec") and
/// shows the error tips.
class MAdMgr : public IAdPlatformListener {
 public:
  using Callback = std::function<void()>;
  ~MAdMgr() override;

  /// Starts ads once: keeps `behaviour` (runs the waiting routines), registers the debug
  /// button "广告测试切换", and attaches the mediation implementation with `userID` (may be
  /// empty).
  virtual void Init(engine::Component* behaviour, const std::string& userID);

  bool ShowInterstitial(Callback ivCallBack);
  bool ShowRewarded(Callback rvCallBack);
  /// An interstitial in place of a rewarded advert: `rvCallBack` runs when it closes.
  bool ShowRIV(Callback rvCallBack);
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void HideMRec();
  /// Kept empty on purpose: showing is `ShowBanner`; callers may still ask for it.
  void PlayBanner() {}
  void ClearCallBack();
  void EnableDebug();
  void OnApplicationPause(bool isPaused);

  void onInit() override;
  void onAdLoaded(MAdType adType, const std::string& adUnitId) override;
  void AdLoadedFail(MAdType adType, const std::string& adUnitId, const std::string& error) override;
  void onAdNotReady(MAdType adType, const std::string& adUnitId,
                    const std::string& adUserId) override;
  void onAdStart(MAdType adType, const std::string& adUnitId, const std::string& adUserId,
                 const IAdInfo* adInfo) override;
  void onAdShowFailed(MAdType adType, const std::string& adUnitId, const std::string& adUserId,
                      const std::string& error) override;
  void onAdClosed(MAdType adType, const std::string& adUnitId,
                  const std::string& adUserId) override;
  void onAdRewarded(MAdType adType, const std::string& adUnitId, const std::string& adUserId,
                    const IAdInfo* adInfo) override;

  bool IsInit = false;
  /// Subscribers see every impression's ad info.
  std::vector<std::function<void(const IAdInfo&)>> AdImpressionEvent;
  MAdImpl* impl() const { return _adMgr.get(); }

 protected:
  /// The network implementation Init attaches: the mediation SDK's.
  virtual std::unique_ptr<MAdImpl> CreateImpl(engine::Component* behaviour,
                                              const MMaxAdConfig& config,
                                              const std::string& userID);
  bool ShowInterstitial(const std::string& adUserId);
  bool ShowRewarded(const std::string& adUserId);
  static void RunAndClear(Callback& callback);

  std::unique_ptr<MAdImpl> _adMgr;
  engine::Ref<engine::Component> _behaviour;
  Callback ivCallBack;
  Callback rvCallBack;
};

}  // namespace Zelk
