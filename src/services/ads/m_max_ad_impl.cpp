/*
 * Runs interstitial, rewarded, banner and MRec adverts through the mediation SDK and turns its
 * callbacks into the base class's event stream. Start initialises the SDK; when that reports back,
 * OnSdkInitialized sets the privacy flags, subscribes the callbacks, announces readiness with
 * OnInit and creates the two view formats. The load, ready, show and hide methods ignore the unit
 * id passed in and use the stored one. Callbacks hold only a weak reference to self_, so those
 * arriving after destruction do nothing.
 */
#include "services/ads/m_max_ad_impl.h"

#include <memory>

namespace Zelk {

using platform::AdFormat;
using platform::AdMediation;
using platform::AdMediationInfo;

bool IsUsableAdUnitId(const std::string& id) { return !id.empty() && id != "null"; }

namespace {
IAdInfo ToAdInfo(const AdMediationInfo& info) {
  IAdInfo result;
  result.AdPlacement = info.placement;
  result.AdFormat = info.format;
  result.AdNetwork = info.networkName;
  result.AdNetworkPlacement = info.networkPlacement;
  result.AdRevenue = info.revenue;
  return result;
}
}  // namespace

// self_ is a shared cell holding the raw this pointer; it does not own the object, and its
// lifetime only shows whether the object still exists. Because the address is fixed here, the
// object must stay where it was built.
MMaxAdImpl::MMaxAdImpl(engine::Component* behaviour, const MMaxAdConfig& config, std::string userID)
    : MAdImpl(behaviour),
      self_(std::make_shared<MMaxAdImpl*>(this)),
      sdkKey_(config.SdkKey),
      userID_(std::move(userID)) {
  _adInterstitialId = config.InterstitialAdUnitId;
  _adRewardedId = config.RewardedAdUnitId;
  _adBannerId = config.BannerAdUnitId;
  _adMRecId = config.MRecAdUnitId;
  _DefaultAdUnitId[MAdType::Interstitial] = _adInterstitialId;
  _DefaultAdUnitId[MAdType::Rewarded] = _adRewardedId;
  _DefaultAdUnitId[MAdType::Banner] = _adBannerId;
  _DefaultAdUnitId[MAdType::MRec] = _adMRecId;
}

void MMaxAdImpl::Start() {
  std::weak_ptr<MMaxAdImpl*> weak = self_;
  AdMediation::Instance().Initialize(sdkKey_, userID_, [weak] {
    if (auto self = weak.lock()) (*self)->OnSdkInitialized();
  });
}

MMaxAdImpl::~MMaxAdImpl() = default;

void MMaxAdImpl::OnSdkInitialized() {
  AdMediation& sdk = AdMediation::Instance();
  sdk.SetAgeRestrictedUser(false);
  sdk.SetDoNotSell(false);
  // Subscribing comes before OnInit because OnInit may start the first loads at once, and their
  // results would otherwise find no callbacks.
  Subscribe();
  OnInit();
  if (IsUsableAdUnitId(_adBannerId)) sdk.CreateView(AdFormat::Banner, _adBannerId);
  if (IsUsableAdUnitId(_adMRecId)) sdk.CreateView(AdFormat::MRec, _adMRecId);
}

void MMaxAdImpl::Subscribe() {
  std::weak_ptr<MMaxAdImpl*> weak = self_;
  // Each notification becomes one event of the stream; a gone implementation drops it.
  auto raise = [weak](MAdType type, MAdEvent event) {
    // The inner lambda copies weak, type and event, so it stays valid after Subscribe returns. The
    // converted info lives only for the duration of the call: a receiver that needs it later must
    // copy it.
    return [weak, type, event](const std::string& unit, const AdMediationInfo& info) {
      IAdInfo converted = ToAdInfo(info);
      if (auto self = weak.lock()) (*self)->OnAdPlatformEvent(type, event, unit, &converted);
    };
  };
  auto loaded = [weak](MAdType type) {
    return [weak, type](const std::string& unit) {
      if (auto self = weak.lock()) (*self)->OnAdPlatformEvent(type, MAdEvent::AdLoaded, unit);
    };
  };
  auto loadFailed = [weak](MAdType type) {
    return [weak, type](const std::string& unit, const std::string& error) {
      if (auto self = weak.lock())
        (*self)->OnAdPlatformEvent(type, MAdEvent::AdLoadedFail, unit, error);
    };
  };
  // Banner and MRec get no display, hidden or reward callbacks, so this implementation raises no
  // AdStart, AdShowFailed or AdClose for them. Code that waits for a close must not wait on a
  // view.
  for (MAdType type : {MAdType::Banner, MAdType::MRec}) {
    platform::AdFormatCallbacks cb;
    cb.onLoaded = loaded(type);
    cb.onLoadFailed = loadFailed(type);
    cb.onClicked = raise(type, MAdEvent::AdClick);
    cb.onRevenuePaid = raise(type, MAdEvent::AdRevenuePaid);
    AdMediation::Instance().SetCallbacks(
        type == MAdType::Banner ? AdFormat::Banner : AdFormat::MRec, std::move(cb));
  }
  for (MAdType type : {MAdType::Interstitial, MAdType::Rewarded}) {
    platform::AdFormatCallbacks cb;
    cb.onLoaded = loaded(type);
    cb.onLoadFailed = loadFailed(type);
    cb.onDisplayed = raise(type, MAdEvent::AdStart);
    bool rewarded = type == MAdType::Rewarded;
    // An interstitial's failure arrives with an empty error text, so recognise a failure by the
    // event and not by the text.
    cb.onDisplayFailed = [weak, type, rewarded](const std::string& unit, const std::string& error,
                                                const AdMediationInfo& info) {
      IAdInfo converted = ToAdInfo(info);
      // The interstitial's failure carries the ad info only; the rewarded one also the error.
      if (auto self = weak.lock())
        (*self)->OnAdPlatformEvent(type, MAdEvent::AdShowFailed, unit,
                                   rewarded ? error : std::string(), &converted);
    };
    cb.onClicked = raise(type, MAdEvent::AdClick);
    cb.onRevenuePaid = raise(type, MAdEvent::AdRevenuePaid);
    cb.onHidden = raise(type, MAdEvent::AdClose);
    // The reward is an event of its own and is not derived from AdClose; nothing here fixes the
    // order of the two.
    if (rewarded) cb.onRewardReceived = raise(type, MAdEvent::AdReward);
    AdMediation::Instance().SetCallbacks(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial,
                                         std::move(cb));
  }
}

// Other types are ignored: banner and MRec are set up by CreateView once the SDK is ready, and no
// load request is sent for them here.
void MMaxAdImpl::LoadAdImpl(MAdType adType, const std::string&) {
  if (adType == MAdType::Rewarded)
    AdMediation::Instance().Load(AdFormat::Rewarded, _adRewardedId);
  else if (adType == MAdType::Interstitial)
    AdMediation::Instance().Load(AdFormat::Interstitial, _adInterstitialId);
}

bool MMaxAdImpl::IsAdLoadedImpl(MAdType adType, const std::string&) {
  switch (adType) {
    case MAdType::Banner:
    // For the two views, true does not mean that an advert has loaded, only that a show request
    // need not wait. The cross-promotion types reach the default and are never ready.
    case MAdType::MRec:
      return true;
    case MAdType::Interstitial:
      return AdMediation::Instance().IsReady(_adInterstitialId);
    case MAdType::Rewarded:
      return AdMediation::Instance().IsReady(_adRewardedId);
    default:
      return false;
  }
}

void MMaxAdImpl::HideAdImpl(MAdType adType, const std::string&) {
  if (adType == MAdType::MRec)
    AdMediation::Instance().HideView(AdFormat::MRec, _adMRecId);
  else if (adType == MAdType::Banner)
    AdMediation::Instance().HideView(AdFormat::Banner, _adBannerId);
}

void MMaxAdImpl::ShowAdImpl(MAdType adType, const std::string&) {
  AdMediation& sdk = AdMediation::Instance();
  switch (adType) {
    case MAdType::Interstitial:
      sdk.Show(AdFormat::Interstitial, _adInterstitialId);
      break;
    case MAdType::Rewarded:
      sdk.Show(AdFormat::Rewarded, _adRewardedId);
      break;
    case MAdType::Banner:
      sdk.ShowView(AdFormat::Banner, _adBannerId);
      break;
    case MAdType::MRec:
      sdk.ShowView(AdFormat::MRec, _adMRecId);
      break;
    // Cross-promotion types show nothing and raise no event here, so no start or close follows.
    default:
      break;
  }
}

void MMaxAdImpl::EnableDebug() { AdMediation::Instance().ShowMediationDebugger(); }

}  // namespace Zelk
