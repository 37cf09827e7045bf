/*
 * Sends each tracked event to the registered back ends in registration order. Init selects the
 * back ends from the configuration, and the typed Track methods reduce their arguments to an event
 * id and string pairs for TrackEvent. The vector owns the implementations, while the dictionary
 * only points at them for lookup by class name. Init or Register has to come first, because an
 * event tracked with nothing registered reaches no one.
 */
#include "services/m_tracking_mgr.h"

#include <algorithm>

#include "services/config_manager.h"
#include "services/m_adjust_tacking_impl.h"
#include "services/m_debug.h"
#include "services/m_stub_tacking_impl.h"

namespace Zelk {

// Built on the first call and kept for the program's life. TrackEvent checks against the
// configuration's eventKeyList, not this list.
const std::vector<std::string>& MTrackingMgr::AllowedParamKeys() {
  static const std::vector<std::string> keys = {
      "g_player_level", "g_vip_level", "g_total_pay", "g_total_coin",  "g_total_diamond",
      "player_id",      "id",          "name",        "order_id",      "value",
      "type",           "new_value",   "stage_id",    "next_stage_id", "time",
      "result",         "reason",      "power_ok"};
  return keys;
}

void MTrackingMgr::Init(MSDKBehaviour* behaviour) {
  _behaviour = behaviour;
  const ConfigManager::Adjust& adjust = ConfigManager::Instance().adjust;
  // Without an app token the attribution SDK cannot start; the stand-in keeps events visible.
  if (adjust.Vaild && !adjust.AppID.empty()) {
    Register(std::make_unique<MAdjustTackingImpl>(adjust, behaviour,
                                                  MAdjustTackingImpl::DefaultSdkOptions()));
  } else {
    MDebug::LogError(
        "Tracking: the configuration has no attribution app token; events are only "
        "logged");
  }
  if (_trackMgr.empty()) Register(std::make_unique<MStubTackingImpl>());
}

void MTrackingMgr::Register(std::unique_ptr<MTrackingImpl> impl) {
  // The raw pointer is taken before the move empties `impl`; it stays valid as the vector grows,
  // since only the owning pointers move. A repeated class name replaces the dictionary entry, yet
  // both back ends still receive events.
  _trackMgrDict[std::string(impl->ClassName())] = impl.get();
  _trackMgr.push_back(std::move(impl));
}

// The first back end that offers a source wins; null when none does.
MAttributionImpl* MTrackingMgr::GetAttribution() const {
  for (const auto& impl : _trackMgr) {
    if (MAttributionImpl* source = impl->GetAttribution()) return source;
  }
  return nullptr;
}

// This form adds no global pairs and checks no keys.
void MTrackingMgr::TrackEvent(const std::string& id) {
  for (const auto& impl : _trackMgr) impl->TrackEvent(id);
}

void MTrackingMgr::TrackEvent(const std::string& id, const MEventParams& list) {
  // Global pairs come first and duplicates are kept: a global player_id=7 with a list holding id=3
  // goes out as player_id=7, id=3.
  MEventParams pairs = OnTrackingGlobalParams();
  pairs.insert(pairs.end(), list.begin(), list.end());
  // Without an attribution section there is no key list to check against; the pairs go out as
  // they are.
  const auto& allowed = ConfigManager::Instance().adjust.eventKeyList;
  if (allowed) {
    for (const auto& [key, value] : pairs) {
      // An unknown key is only logged; the event still goes out with all its pairs.
      if (std::find(allowed->begin(), allowed->end(), key) == allowed->end()) {
        MDebug::LogError("打点内容Key错误" + key);
      }
    }
  }
  for (const auto& impl : _trackMgr) impl->TrackEvent(id, pairs);
}

std::string_view MTrackingMgrEx::AdStateName(AdState state) {
  switch (state) {
    case AdState::RV_OK:
      return "RV_OK";
    case AdState::RV_NoFill:
      return "RV_NoFill";
    case AdState::IV_OK:
      return "IV_OK";
    case AdState::IV_NoFill:
      return "IV_NoFill";
    case AdState::RV_to_IV:
      return "RV_to_IV";
    case AdState::IV_InCold:
      return "IV_InCold";
  }
  return "";
}

void MTrackingMgrEx::TrackOpen() { TrackEvent(AdjustEventType::open); }

// TrackAdEvent(true, false, "shop") sends "noads" with id=shop and type=1.
void MTrackingMgrEx::TrackAdEvent(bool isRv, bool isOk, const std::string& placement) {
  TrackEvent(isOk ? AdjustEventType::ad : AdjustEventType::noads,
             {{"id", placement}, {"type", isRv ? "1" : "0"}});
}

void MTrackingMgrEx::TrackAdTrackingEvent(AdState adState, const std::string& placement,
                                          bool hasWatchVideoBack) {
  TrackEvent(AdjustEventType::ad_analysis, {{"id", placement},
                                            {"name", std::string(AdStateName(adState))},
                                            {"type", hasWatchVideoBack ? "1" : "0"}});
}

void MTrackingMgrEx::TrackDeeplink() { TrackEvent(AdjustEventType::deeplink); }

void MTrackingMgrEx::TrackPackB() { TrackEvent("packb"); }

void MTrackingMgrEx::TrackPayment(const std::string& productID, const std::string& price,
                                  const std::string& order_id) {
  TrackEvent(AdjustEventType::payment,
             {{"id", productID}, {"value", price}, {"order_id", order_id}});
}

void MTrackingMgrEx::TrackStageStart(const std::string& stageId) {
  TrackEvent(AdjustEventType::stage_start, {{"id", stageId}});
}

// `star` travels under the key "reason": ("12", "95", 1, 3) sends id=12, time=95, result=1,
// reason=3.
void MTrackingMgrEx::TrackStageEnd(const std::string& stageId, const std::string& time, int result,
                                   int star) {
  TrackEvent(AdjustEventType::stage_end, {{"id", stageId},
                                          {"time", time},
                                          {"result", std::to_string(result)},
                                          {"reason", std::to_string(star)}});
}

}  // namespace Zelk
