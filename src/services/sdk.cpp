/*
 * Starts the services and gives the game short calls for adverts, event tracking and tips.
 * StartServices fills the ad hooks and the configuration password first, then creates the object
 * whose Awake hands a payment manager to the base set-up. Advert and event calls go straight to
 * the base's managers and are dropped while these are absent. Tips pass through a queue that one
 * coroutine drains into the banner made in Start; without a banner the texts still reach the log.
 */
#include "services/sdk.h"

#include "platform/device/system_language.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "services/ads/m_ad_mgr_ex.h"
#include "services/config_manager.h"
#include "services/m_debug.h"
#include "services/m_debug_view.h"
#include "services/m_error.h"
#include "services/purchase/my_pay_mgr.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {

void SDK::Awake() {
  // Set before Init, so code that runs during the set-up can already find the object through
  // Instance().
  instance_ = this;
  MSdkBuilder builder;
  Init(&builder);
}

// The same payment manager is kept in PayMgrBody and offered to the builder, so the debug purchase
// and the base class work on one object. With a null builder it is still created, but the base
// class is not given it.
void SDK::Init(MSdkBuilder* builder) {
  PayMgrBody = std::make_shared<MyPayMgr>();
  if (builder) builder->payMgr = PayMgrBody;
  MSDKBehaviour::Init(builder);
}

void SDK::OnDestroy() {
  // A newer instance may have replaced the pointer; the older one's destruction must not clear it.
  if (instance_ == this) instance_ = nullptr;
  MSDKBehaviour::OnDestroy();
}

void SDK::Start() {
  // Texts still waiting at this point are dropped. A banner that is already assigned is kept, so
  // no second one is created.
  Queue_Tips.clear();
  if (UIController_Tips) return;
  tipmod = engine::Resources::LoadTemplate(kTipTemplate);
  if (!tipmod) return;  // the missing template was logged; tips then only reach the log
  if (engine::GameObject* banner = engine::Instantiate(kTipTemplate, gameObject())) {
    banner->SetAsLastSibling();
    // Hidden until ShowTipsByString turns it on; TipRoutine hides it again once the queue is
    // empty.
    banner->SetActive(false);
    UIController_Tips = banner->ref();
  }
}

void SDK::OnDebugMenuCreated() {
  MDebug::RegistDebugMenu({{"购买测试", {}, DebugMenuType::Button,
                            [](DebugMenu&) {
                              // Looked up at the click instead of captured, because the menu entry
                              // can outlive the object; the click then does nothing.
                              SDK* sdk = SDK::Instance();
                              if (sdk && sdk->PayMgrBody) sdk->PayMgrBody->BuyFirstProductForTest();
                            },
                            ""}});
}

bool SDK::showrv(const std::string& tex, vid v) {
  // Without an ad manager `v` is dropped uncalled, so the caller has to act on the false result.
  if (!ADMgr) return false;
  return ADMgr->ShowRewarded(
      [v = std::move(v)] {
        MDebug::LogError("播放完激励广告");
        if (v) v();
      },
      tex);
}

bool SDK::showiv(const std::string& tex, vid v) {
  if (!ADMgr) return false;
  return ADMgr->ShowInterstitial(
      [v = std::move(v)] {
        MDebug::LogError("播放完插屏广告");
        if (v) v();
      },
      tex);
}

void SDK::UpdateLog(const std::string& key, const MEventParams& list) {
  if (EventMgr) EventMgr->TrackEvent(key, list);
}

void SDK::ShowTip(const std::string& str_tips) {
  InitTipsByString(str_tips);
  ShowTipsByString();
}

void SDK::InitTipsByString(const std::string& Tips) { Queue_Tips.push_back(Tips); }

void SDK::ShowTipsByString() {
  if (engine::GameObject* banner = UIController_Tips.get()) banner->SetActive(true);
  // A running routine checks the queue again after each wait and picks up the new text itself. A
  // second one would write to the same banner and hide it while the first is still showing texts.
  if (!OpenTips) StartCoroutine(TipRoutine());
}

engine::Routine SDK::TipRoutine() {
  OpenTips = true;
  while (!Queue_Tips.empty()) {
    // Each text taken shortens the queue while i grows, so one pass shows about half of the
    // waiting texts before the pause.
    for (size_t i = 0; i < Queue_Tips.size(); ++i) {
      std::string text = Queue_Tips.front();
      Queue_Tips.pop_front();
      MDebug::Log("Tip:", text);
      // Fetched anew for each text, since the banner can be destroyed during a wait.
      if (engine::GameObject* banner = UIController_Tips.get()) {
        if (engine::GameObject* label = banner->FindDeep("Text_Tips")) {
          if (auto* t = label->GetComponent<engine::Text>()) t->text = text;
        }
      }
      co_await engine::WaitSeconds(static_cast<float>(i + 1) * 0.3f);
    }
    co_await engine::WaitSeconds(0.5f);
  }
  if (engine::GameObject* banner = UIController_Tips.get()) banner->SetActive(false);
  // Nothing suspends between the last look at the queue and this line, so a text added later finds
  // the flag cleared and starts a new routine.
  OpenTips = false;
}

namespace {

// Connects the ad managers to the configuration, the tips and the event tracking of the services.
void InstallAdHooks() {
  MAdHooks& hooks = MAdHooks::Get();
  // Reads the configuration when called, so values loaded after the hooks were installed are used.
  // The fields are passed by position: their order must follow MMaxAdConfig.
  hooks.config = [] {
    const ConfigManager::Max& max = ConfigManager::Instance().max;
    return MMaxAdConfig{
        max.Vaild,          max.SdkKey,      max.InterstitialAdUnitId, max.RewardedAdUnitId,
        max.BannerAdUnitId, max.MRecAdUnitId};
  };
  hooks.ivInterval = [] { return ConfigManager::Instance().basic.IVInterval; };
  hooks.showErrorTip = [](const std::string& code, const std::string& extra,
                          const std::string& debug) {
    // Every code other than "AdShowFail" is reported as AdNotReady, unknown ones included.
    MErrorCode kind = code == "AdShowFail" ? MErrorCode::AdShowFail : MErrorCode::AdNotReady;
    MError error = MError::From(kind);
    if (!extra.empty()) error.AddExtra(extra);
    if (!debug.empty()) error.AddDebug(debug);
    MDebug::ShowTip(error);
  };
  hooks.showTip = [](const std::string& text) { MDebug::ShowTip(text); };
  hooks.addDebugButton = [](const std::string& name, std::function<void()> action) {
    MDebug::RegistDebugMenu({{name, {}, DebugMenuType::Button,
                              [action = std::move(action)](DebugMenu&) {
                                if (action) action();
                              },
                              ""}});
  };
  hooks.addDebugSwitch = [](const std::string& name, std::function<bool()> get,
                            std::function<void(bool)> set) {
    // The entry shows the stored value; a click has already flipped Value, which is stored.
    MDebug::RegistDebugMenu({{name, get ? get() : false, DebugMenuType::Switch,
                              [set = std::move(set)](DebugMenu& entry) {
                                // The pointer form of any_cast gives null instead of throwing when
                                // Value holds no bool; that counts as off.
                                const bool* on = std::any_cast<bool>(&entry.Value);
                                if (set) set(on && *on);
                              },
                              ""}});
  };
  hooks.trackAdEvent = [](bool isRv, bool isOk, const std::string& placement) {
    if (MSDKBehaviour* sdk = MSDKBehaviour::Running(); sdk && sdk->EventMgr)
      sdk->EventMgr->TrackAdEvent(isRv, isOk, placement);
  };
  hooks.trackAdTrackingEvent = [](const std::string& state, const std::string& placement,
                                  bool back) {
    using AdState = MTrackingMgrEx::AdState;
    // Turns the state's text back into the enum by comparing it with each name. A match leaves the
    // lambda even when no event manager is running, so the error below is logged just for names
    // that match none of the six.
    for (AdState s : {AdState::RV_OK, AdState::RV_NoFill, AdState::IV_OK, AdState::IV_NoFill,
                      AdState::RV_to_IV, AdState::IV_InCold}) {
      if (MTrackingMgrEx::AdStateName(s) != state) continue;
      if (MSDKBehaviour* sdk = MSDKBehaviour::Running(); sdk && sdk->EventMgr)
        sdk->EventMgr->TrackAdTrackingEvent(s, placement, back);
      return;
    }
    MDebug::LogError("未知的广告状态：", state);
  };
}

}  // namespace

void InstallServicesHooks() {
  InstallAdHooks();
  // The decryption key is deployment data: it comes from a setting, never from the code.
  if (auto key = platform::ProcessEnvironment()(ConfigManager::kPasswordSetting)) {
    // Assigned only when the setting exists; otherwise the present DefaultPassword stays.
    ConfigManager::DefaultPassword = *key;
  }
}

void StartServices() {
  // The hooks go in before the component is added, because its Awake begins the set-up of the
  // managers that use them.
  InstallServicesHooks();
  engine::GameObject* object = engine::GameObject::Create("SDK");
  object->AddComponent<SDK>();
}

}  // namespace Zelk
