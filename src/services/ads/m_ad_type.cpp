/*
 * Maps ad types and stream events to fixed English names. Both overloads return string literals,
 * so a caller may keep the pointer and must not free it; a value outside the enumerators, such as
 * one cast from an integer, falls past the switch and reads "Unknown".
 */
#include "services/ads/m_ad_type.h"

namespace Zelk {

// Neither switch has a default label, so a compiler that warns about unhandled enumerators points
// here when a type is added.
const char* ToString(MAdType type) {
  switch (type) {
    case MAdType::Interstitial:
      return "Interstitial";
    case MAdType::Rewarded:
      return "Rewarded";
    case MAdType::CrossPromotionInterstitial:
      return "CrossPromotionInterstitial";
    case MAdType::CrossPromotionRewarded:
      return "CrossPromotionRewarded";
    case MAdType::Banner:
      return "Banner";
    case MAdType::MRec:
      return "MRec";
  }
  return "Unknown";
}

const char* ToString(MAdEvent event) {
  switch (event) {
    case MAdEvent::AdNotReady:
      return "AdNotReady";
    case MAdEvent::AdLoaded:
      return "AdLoaded";
    case MAdEvent::AdLoadedFail:
      return "AdLoadedFail";
    case MAdEvent::AdStart:
      return "AdStart";
    case MAdEvent::AdShowFailed:
      return "AdShowFailed";
    case MAdEvent::AdClick:
      return "AdClick";
    case MAdEvent::AdExpired:
      return "AdExpired";
    case MAdEvent::AdRevenuePaid:
      return "AdRevenuePaid";
    case MAdEvent::AdClose:
      return "AdClose";
    case MAdEvent::AdReward:
      return "AdReward";
  }
  return "Unknown";
}

}  // namespace Zelk
