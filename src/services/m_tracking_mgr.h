#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelk {

class MSDKBehaviour;
class MAttributionImpl;

using MEventParam = std::pair<std::string, std::string>;
using MEventParams = std::vector<MEventParam>;

/// Event keys; the configuration maps each to the attribution SDK's event token.
namespace AdjustEventType {
inline constexpr const char* ad = "ad";
inline constexpr const char* ad_analysis = "ad_analysis";
inline constexpr const char* deeplink = "deeplink";
inline constexpr const char* item_change = "item_change";
inline constexpr const char* money_change = "money_change";
inline constexpr const char* noads = "noads";
inline constexpr const char* open = "open";
inline constexpr const char* payment = "payment";
inline constexpr const char* stage_end = "stage_end";
inline constexpr const char* stage_start = "stage_start";
inline constexpr const char* UserPay = "UserPay";
}  // namespace AdjustEventType

/// One tracking back end.
class MTrackingImpl {
 public:
  virtual ~MTrackingImpl() = default;
  /// The class name the manager files the implementation under.
  virtual std::string_view ClassName() const = 0;
  virtual void TrackEvent(const std::string& id) = 0;
  virtual void TrackEvent(const std::string& id, const MEventParams& list) = 0;
  virtual MAttributionImpl* GetAttribution() = 0;
};

/// Fans events out to the registered implementations and checks parameter keys.
class MTrackingMgr {
 public:
  virtual ~MTrackingMgr() = default;

  /// Registers the attribution SDK's implementation when the configuration has a usable
  /// section for it, else the logging stand-in.
  virtual void Init(MSDKBehaviour* behaviour);
  /// Pairs put in front of every parameter list; none here.
  virtual MEventParams OnTrackingGlobalParams() { return {}; }

  /// Adds an implementation (in registration order).
  void Register(std::unique_ptr<MTrackingImpl> impl);
  template <class T>
  T* GetTracking() const {
    auto it = _trackMgrDict.find(std::string(T::kClassName));
    return it == _trackMgrDict.end() ? nullptr : static_cast<T*>(it->second);
  }
  MAttributionImpl* GetAttribution() const;

  void TrackEvent(const std::string& id);
  void TrackEvent(const std::string& id, const MEventParams& list);

  /// The parameter keys events may carry, in their fixed order.
  static const std::vector<std::string>& AllowedParamKeys();

 protected:
  std::vector<std::unique_ptr<MTrackingImpl>> _trackMgr;
  std::map<std::string, MTrackingImpl*> _trackMgrDict;
  MSDKBehaviour* _behaviour = nullptr;
};

class MTrackingMgrEx : public MTrackingMgr {
 public:
  enum class AdState {
    RV_OK = 0,
    RV_NoFill = 1,
    IV_OK = 2,
    IV_NoFill = 3,
    RV_to_IV = 4,
    IV_InCold = 5
  };
  static std::string_view AdStateName(AdState state);

  void TrackOpen();
  void TrackAdEvent(bool isRv, bool isOk, const std::string& placement);
  void TrackAdTrackingEvent(AdState adState, const std::string& placement, bool hasWatchVideoBack);
  void TrackDeeplink();
  void TrackPackB();
  void TrackPayment(const std::string& productID, const std::string& price,
                    const std::string& order_id);
  void TrackStageStart(const std::string& stageId);
  void TrackStageEnd(const std::string& stageId, const std::string& time, int result, int star);
};

}  // namespace Zelk
