#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/attribution_sdk.h"
#include "services/config_manager.h"
#include "services/m_attribution.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {

/// Sends events to the attribution SDK by their configured tokens and serves as the source of
/// device ids and attribution.
class MAdjustTackingImpl : public MTrackingImpl, public MAttributionImpl {
 public:
  static constexpr std::string_view kClassName = "MAdjustTackingImpl";

  /// Start options for this process: the data folder's outbox, engine time, the services log,
  /// sandbox in development builds.
  static platform::AttributionSdk::Options DefaultSdkOptions();

  /// Starts the SDK with the configuration's app token (which overrides options.appToken).
  /// `sdk` runs the polling routines; without it ids and attribution are looked at once.
  MAdjustTackingImpl(const ConfigManager::Adjust& config, MSDKBehaviour* sdk,
                     platform::AttributionSdk::Options options);

  std::string_view ClassName() const override { return kClassName; }
  void TrackEvent(const std::string& id) override;
  void TrackEvent(const std::string& id, const MEventParams& list) override;
  MAttributionImpl* GetAttribution() override { return this; }

  void GetID(std::function<void(const MFatId&)> callfunc) override;
  void GetAttribution(std::function<void(const MAttributionData&)> callfunc) override;
  void RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) override;

  const platform::AttributionSdk& Sdk() const { return sdk_; }

 private:
  void DeliverAttribution();

  std::map<std::string, std::string> _events;
  std::function<void(const MAttributionData&)> attrCallfunc;
  MSDKBehaviour* _mSDK = nullptr;
  platform::AttributionSdk sdk_;
  // Expires with this object, so answers queued from the SDK's worker thread are dropped once
  // it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Logs events instead of sending them; ids "stub", attribution "Organic".
class MStubTackingImpl : public MTrackingImpl, public MAttributionImpl {
 public:
  static constexpr std::string_view kClassName = "MStubTackingImpl";

  std::string_view ClassName() const override { return kClassName; }
  void TrackEvent(const std::string& id) override;
  void TrackEvent(const std::string& id, const MEventParams& list) override;
  MAttributionImpl* GetAttribution() override { return this; }

  void GetID(std::function<void(const MFatId&)> callfunc) override;
  void GetAttribution(std::function<void(const MAttributionData&)> callfunc) override;
  void RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) override;
  void GetADID(const std::function<void(const std::string&)>& callfunc) { callfunc("stub"); }
  bool IsSimulated() const override { return true; }
};

}  // namespace Zelk
