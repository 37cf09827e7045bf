#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "services/m_sdk_behaviour.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {

class MyPayMgr;

/// The game's callback for an advert's reward.
using vid = std::function<void()>;

/// The game's facade over the services: rewarded and interstitial adverts by placement, tracked
/// game events and the tip banner. Its object's creation starts the services.
class SDK : public MSDKBehaviour {
 public:
  /// The component instance, set when its object is created; none before and after.
  static SDK* Instance() { return instance_; }

  std::shared_ptr<MyPayMgr> PayMgrBody;
  engine::Ref<engine::GameObject> UIController_Tips;
  const nlohmann::json* tipmod = nullptr;
  std::deque<std::string> Queue_Tips;
  bool OpenTips = false;

  static constexpr const char* kTipTemplate = "Prefabs/UI/UIController_Tips";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Init(MSdkBuilder* builder) override;

  /// A rewarded advert for `tex`; `v` runs once it paid. False when ads are not started.
  bool showrv(const std::string& tex, vid v);
  /// An interstitial for `tex`; `v` runs when it is done. False when ads are not started.
  bool showiv(const std::string& tex, vid v);
  /// Tracks a game event.
  virtual void UpdateLog(const std::string& key, const MEventParams& list);

  void ShowTip(const std::string& str_tips);
  void InitTipsByString(const std::string& Tips);
  void ShowTipsByString();

 protected:
  /// Adds "购买测试": a purchase of the first configured product through the simulated store
  /// and the real receipt check.
  void OnDebugMenuCreated() override;

 private:
  engine::Routine TipRoutine();
  static inline SDK* instance_ = nullptr;
};

/// Connects the ads to the configuration, tips, debug menu and tracking of the services, and
/// reads the configuration key setting. Part of every services start-up.
void InstallServicesHooks();

/// Creates the services object "SDK" (kept across scene changes) after InstallServicesHooks. The
/// game's advert requests reach it through the hooks the boot installs.
void StartServices();

}  // namespace Zelk
