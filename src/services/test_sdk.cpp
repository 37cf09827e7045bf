/*
 * Builds the services with test managers and wires four scene buttons to them. Awake installs the
 * hooks and passes the filled builder to Init; Start then finds the buttons by name and gives each
 * one request. The click handlers look up the component and its manager again on each click, so a
 * click does nothing when either is gone.
 */
#include "services/test_sdk.h"

#include "platform/engine/button.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/ads/m_stub_ad_impl.h"
#include "services/m_debug.h"
#include "services/m_plugins.h"
#include "services/m_tracking_mgr.h"
#include "services/purchase/m_pay_mgr.h"
#include "services/sdk.h"

namespace Zelk {
namespace {

class TestTrackingMgr : public MTrackingMgrEx {
 public:
  MEventParams OnTrackingGlobalParams() override { return {{"test", "test"}}; }
};

class TestPayMgr : public MPayMgr {
 public:
  void onVerifySuccess(const std::string& payId, const std::string& payUserId) override {
    // The regular handling runs first; the tip is an addition to it, not a replacement.
    MPayMgr::onVerifySuccess(payId, payUserId);
    MDebug::ShowTip("测试商品验证成功：" + payId);
  }
};

class TestAdMgr : public MAdMgrEx {
 protected:
  // Replaces just the step that creates the ad network; the rest of MAdMgrEx stays in use. The
  // configuration is ignored, so the simulated network is made whatever ad unit ids are set.
  std::unique_ptr<MAdImpl> CreateImpl(engine::Component* behaviour, const MMaxAdConfig&,
                                      const std::string& userID) override {
    return std::make_unique<MStubAdImpl>(behaviour, userID);
  }
};

// A missing child and a child without a Button end the same way: an error line with the name, and
// no listener. The caller carries on, so one missing button does not disable the others.
void OnClick(engine::GameObject* root, const char* name, std::function<void()> action) {
  engine::GameObject* object = root->FindDeep(name);
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    MDebug::LogError(std::string(TestSDK::kScene) + ": no button " + name);
    return;
  }
  button->AddListener(std::move(action));
}

}  // namespace

void TestSDK::Awake() {
  // Comes before Init, so the hooks are in place when the managers are set up.
  InstallServicesHooks();
  MSdkBuilder builder;
  builder.eventMgr = std::make_shared<TestTrackingMgr>();
  builder.payMgr = std::make_shared<TestPayMgr>();
  builder.adMgr = std::make_shared<TestAdMgr>();
  builder.plugins = {std::make_shared<MFBPlugin>(), std::make_shared<MTaichiPlugin>()};
  Init(&builder);
}

void TestSDK::Start() {
  // Captured in place of `this`: get() yields null once the component is gone, where a plain
  // pointer would dangle.
  auto self = RefAs<TestSDK>();
  engine::GameObject* root = gameObject();
  OnClick(root, "Btn_ShowRV", [self] {
    TestSDK* sdk = self.get();
    if (!sdk || !sdk->ADMgr) return;
    sdk->ADMgr->ShowRewarded([] { MDebug::LogError("TestSDK: 激励广告奖励发放"); }, "TestSDK");
  });
  OnClick(root, "Btn_ShowIV", [self] {
    TestSDK* sdk = self.get();
    if (!sdk || !sdk->ADMgr) return;
    sdk->ADMgr->ShowInterstitial([] { MDebug::LogError("TestSDK: 插屏广告结束"); }, "TestSDK");
  });
  OnClick(root, "Btn_Buy", [self] {
    if (TestSDK* sdk = self.get(); sdk && sdk->PayMgr) sdk->PayMgr->BuyFirstProductForTest();
  });
  OnClick(root, "Btn_Track", [self] {
    TestSDK* sdk = self.get();
    if (sdk && sdk->EventMgr) sdk->EventMgr->TrackStageStart("TestSDK");
  });
}

void RegisterServicesComponents() { engine::ComponentRegistry::Register<TestSDK>("TestSDK"); }

}  // namespace Zelk
