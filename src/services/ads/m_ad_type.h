/*
 * Defines the vocabulary the ad services share: which kind of advert is meant, what happened to
 * it, the details that may come with an event, the unit ids of the mediation network, and the
 * interface that listens. An implementation raises a type, an event and a unit id, and the
 * listener methods express such events as separate calls.
 */
#pragma once
#include <string>

namespace Zelk {

enum class MAdType {
  Interstitial = 0,
  Rewarded = 1,
  CrossPromotionInterstitial = 2,
  CrossPromotionRewarded = 3,
  Banner = 4,
  MRec = 5,
};

// A new event needs a case in ToString too, or its name reads "Unknown".
enum class MAdEvent {
  AdNotReady = 0,
  AdLoaded = 1,
  AdLoadedFail = 2,
  AdStart = 3,
  AdShowFailed = 4,
  AdClick = 5,
  AdExpired = 6,
  AdRevenuePaid = 7,
  AdClose = 8,
  AdReward = 9,
};

const char* ToString(MAdType type);
const char* ToString(MAdEvent event);

/// What listeners learn about a shown advert. Revenue in `AdRevenueCurrency` ("USD").
struct IAdInfo {
  std::string AdPlacement;
  std::string AdFormat;
  std::string AdNetwork;
  std::string AdNetworkPlacement;
  double AdRevenue = 0;
  // The mediation implementation fills the other fields but leaves this one, so the default
  // stands.
  std::string AdRevenueCurrency = "USD";
};

/// The ad unit ids of the mediation network, from the services configuration.
struct MMaxAdConfig {
  bool Vaild = false;
  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
};

/// Receives the one event stream of an ad implementation.
class IAdPlatformListener {
 public:
  virtual ~IAdPlatformListener() = default;
  virtual void onInit() = 0;
  virtual void onAdLoaded(MAdType adType, const std::string& adUnitId) = 0;
  // The name has no "on" prefix, unlike its neighbours; an override must match it exactly.
  virtual void AdLoadedFail(MAdType adType, const std::string& adUnitId,
                            const std::string& error) = 0;
  virtual void onAdNotReady(MAdType adType, const std::string& adUnitId,
                            const std::string& adUserId) = 0;
  // Events can be raised without ad info, as the stub's AdStart is, so check adInfo for null
  // before reading it.
  virtual void onAdStart(MAdType adType, const std::string& adUnitId, const std::string& adUserId,
                         const IAdInfo* adInfo) = 0;
  virtual void onAdShowFailed(MAdType adType, const std::string& adUnitId,
                              const std::string& adUserId, const std::string& error) = 0;
  virtual void onAdClosed(MAdType adType, const std::string& adUnitId,
                          const std::string& adUserId) = 0;
  virtual void onAdRewarded(MAdType adType, const std::string& adUnitId,
                            const std::string& adUserId, const IAdInfo* adInfo) = 0;
};

}  // namespace Zelk
