#pragma once
#include <string>

#include "platform/sdk/ad_mediation.h"
#include "services/ads/m_ad_impl.h"

namespace Zelk {

/// The ad implementation over the mediation SDK (`platform::AdMediation`): one unit id per
/// type from the configuration, always its own stored ids.
class MMaxAdImpl : public MAdImpl {
 public:
  MMaxAdImpl(engine::Component* behaviour, const MMaxAdConfig& config, std::string userID);
  /// Initialises the SDK with the key and user id. Called once the owner holds this
  /// implementation, since the SDK may report itself ready (and the first loads start) at once.
  void Start() override;
  ~MMaxAdImpl() override;

  void LoadAdImpl(MAdType adType, const std::string& adUnitId) override;
  bool IsAdLoadedImpl(MAdType adType, const std::string& adUnitId) override;
  void HideAdImpl(MAdType adType, const std::string& adUnitId) override;
  void ShowAdImpl(MAdType adType, const std::string& adUnitId) override;
  void EnableDebug() override;

  std::string _adInterstitialId;
  std::string _adRewardedId;
  std::string _adBannerId;
  std::string _adMRecId;

 private:
  void OnSdkInitialized();
  void Subscribe();
  /// Guards the SDK's callbacks against this implementation being gone.
  std::shared_ptr<MMaxAdImpl*> self_;
  std::string sdkKey_;
  std::string userID_;
};

/// True when a unit id from the configuration names a unit ("" and "null" do not).
bool IsUsableAdUnitId(const std::string& id);

}  // namespace Zelk
