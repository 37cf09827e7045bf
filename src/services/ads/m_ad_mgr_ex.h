#pragma once
#include <string>

#include "platform/engine/routine.h"
#include "services/ads/m_ad_mgr.h"

namespace Zelk {

/// The ad policy the game uses: stored "pass" switches that skip adverts, a cooldown between
/// interstitials, an interstitial in place of a rewarded advert that is not ready, and tracking
/// of every request.
class MAdMgrEx : public MAdMgr {
 public:
  static constexpr const char* kIVPassKey = "MSDKAd_IsIVPass";
  static constexpr const char* kRVPassKey = "MSDKAd_IsRVPass";

  /// Base start-up, then the debug switches "插屏免广告" and "激励免广告".
  void Init(engine::Component* behaviour, const std::string& userID) override;

  /// A rewarded advert for placement `des`; the callback runs once it paid. True when the
  /// rewarded advert is on screen (or skipped by the pass switch).
  bool ShowRewarded(Callback rvCallBack, const std::string& des);
  /// An interstitial for placement `des`; the callback runs when it closes, at once while the
  /// cooldown runs or when none is ready.
  bool ShowInterstitial(Callback ivCallBack, const std::string& des);

  /// The pass switches, stored as 32-bit integers; set only when exactly 1.
  static bool IsIVPass();
  static bool IsRVPass();
  static void SetIVPass(bool value);
  static void SetRVPass(bool value);

  /// Seconds left of the interstitial cooldown.
  int32_t curTimes = 0;
  bool isIVCD = false;
  /// The last rewarded request fell back to an interstitial that is now on screen (its reward
  /// runs when it closes), although that request returned false.
  bool isRVShownAsIV = false;

 private:
  void StartCooldown();
  engine::Routine Cooldown();
  engine::RoutineHandle cooldown_;
};

}  // namespace Zelk
