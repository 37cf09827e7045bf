/*
 * Starts the service managers and decides when ads begin. Init fills empty builder slots with
 * defaults and starts debugging, tracking and purchases before DeferredStart sets up attribution.
 * Ads have two triggers, a reported user id and the fallback timer, and both test ADMgr->IsInit
 * before starting them.
 */
#include "services/m_sdk_behaviour.h"

#include "platform/engine/game_object.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/m_attribution.h"
#include "services/m_debug.h"
#include "services/purchase/m_pay_mgr.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {

MSDKBehaviour::MSDKBehaviour() = default;
MSDKBehaviour::~MSDKBehaviour() = default;

void MSDKBehaviour::Init(MSdkBuilder* builder) {
  MSdkBuilder empty;
  MSdkBuilder& b = builder ? *builder : empty;
  running_ = RefAs<MSDKBehaviour>();
  ADMgr = b.adMgr ? b.adMgr : std::make_shared<MAdMgrEx>();
  EventMgr = b.eventMgr ? b.eventMgr : std::make_shared<MTrackingMgrEx>();
  PayMgr = b.payMgr ? b.payMgr : std::make_shared<MPayMgr>();
  AttrMgr = b.attrMgr ? b.attrMgr : std::make_shared<MAttributionMgr>();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  MDebug::Init(this);
  EventMgr->Init(this);
  PayMgr->Init(this);
  DeferredStart();
  // Plugins come after the managers are set, so OnInit may use them.
  for (const auto& plugin : b.plugins) {
    if (plugin) plugin->OnInit(this);
  }
  EventMgr->TrackOpen();
}

MSDKBehaviour* MSDKBehaviour::Running() { return running_.get(); }

void MSDKBehaviour::OnDestroy() {
  // A component started later may have taken over running_; destroying the older one must not
  // clear it.
  if (running_.get() == this) running_ = nullptr;
}

void MSDKBehaviour::DeferredStart() {
  StartCoroutine(AdFallback());
  // Needs EventMgr->Init to have run, since that registers the implementations GetAttribution
  // searches.
  AttrMgr->Init(EventMgr->GetAttribution());
  AttrMgr->OnDeviceIdChange([this](const MFatId& ids) { OnDeviceIds(ids); });
  AttrMgr->OnAttributionChange([](const MAttributionData&) {});
}

void MSDKBehaviour::OnDeviceIds(const MFatId& ids) {
  // HasDebugMenu keeps a repeated id report from creating a second menu.
  if (MDebug::IsTestDevice(ids) && !MDebug::HasDebugMenu()) {
    MDebug::InitDebugMenu(this);
    OnDebugMenuCreated();
  }
  if (auto userId = ids.GetId(MIdEnum::USERID); userId && !ADMgr->IsInit) {
    ADMgr->Init(this, *userId);
  }
}

engine::Routine MSDKBehaviour::AdFallback() {
  co_await engine::WaitSeconds(kAdFallbackSeconds);
  if (!ADMgr->IsInit) ADMgr->Init(this, "");
}

void MSDKBehaviour::OnApplicationPause(bool isPaused) {
  MDebug::Log("OnApplicationPause:", isPaused);
  if (ADMgr) ADMgr->OnApplicationPause(isPaused);
}

}  // namespace Zelk
