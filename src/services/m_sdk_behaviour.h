#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace Zelk {

class MAdMgrEx;
class MAttributionMgr;
class MFatId;
class MPayMgr;
class MSDKBehaviour;
class MTrackingMgrEx;

/// An add-on started once at services start-up.
class MPlugin {
 public:
  virtual ~MPlugin() = default;
  virtual void OnInit(MSDKBehaviour* behaviour) = 0;
};

/// The services' entry point: a component on a scene object of the first scene. Init brings up
/// the ad, tracking, purchase and attribution managers in a fixed order; ads start once
/// attribution reports the device id, or after a 10 s fallback without one.
class MSDKBehaviour : public engine::Component {
 public:
  /// Managers a subclass supplies before start-up; an empty one gets the default class.
  struct MSdkBuilder {
    std::shared_ptr<MTrackingMgrEx> eventMgr;
    std::shared_ptr<MPayMgr> payMgr;
    std::shared_ptr<MAttributionMgr> attrMgr;
    std::shared_ptr<MAdMgrEx> adMgr;
    std::vector<std::shared_ptr<MPlugin>> plugins;
  };

  /// Seconds after start-up at which ads start without a user id.
  static constexpr float kAdFallbackSeconds = 10.0f;

  MSDKBehaviour();
  ~MSDKBehaviour() override;

  std::shared_ptr<MTrackingMgrEx> EventMgr;
  std::shared_ptr<MPayMgr> PayMgr;
  std::shared_ptr<MAttributionMgr> AttrMgr;
  std::shared_ptr<MAdMgrEx> ADMgr;

  virtual void Init(MSdkBuilder* builder);
  /// The services component that started last and still exists (the game's SDK, or the test
  /// scene's); none before start-up.
  static MSDKBehaviour* Running();
  void OnDestroy() override;
  /// The application was paused or resumed: the ads are told.
  void OnApplicationPause(bool isPaused) override;

 protected:
  /// The debug menu was just created (test devices); a subclass may add its own entries, which
  /// come after the menu's own.
  virtual void OnDebugMenuCreated() {}

 private:
  void DeferredStart();
  void OnDeviceIds(const MFatId& ids);
  engine::Routine AdFallback();
  static inline engine::Ref<MSDKBehaviour> running_;
};

}  // namespace Zelk
