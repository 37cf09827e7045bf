#pragma once
#include "services/m_sdk_behaviour.h"

namespace Zelk {

/// The framework's test scene bootstrap ("ZelkFramework/TestSDK", opened with --scene): the
/// services with a tracking manager that adds ("test", "test") to every event with parameters,
/// a purchase manager that shows a tip when its test product is verified, the simulated ad
/// network, and the social add-on. The scene's buttons request a rewarded advert, an
/// interstitial, a test purchase and a tracked event.
class TestSDK : public MSDKBehaviour {
 public:
  static constexpr const char* kScene = "ZelkFramework/TestSDK";

  void Awake() override;
  void Start() override;
};

/// Registers the services' component types with the template registry.
void RegisterServicesComponents();

}  // namespace Zelk
