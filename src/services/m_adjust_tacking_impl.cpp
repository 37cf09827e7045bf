/*
 * Maps event keys to configured tokens for the attribution SDK and answers requests for ids and
 * attribution through callbacks. What the SDK already knows is delivered at once; the rest is
 * polled for by a routine on the behaviour, or comes from the SDK's worker thread by way of the
 * main-thread dispatcher. These late paths hold a weak pointer to a member flag, so they do
 * nothing once the object is gone. The stub source at the end answers within the call with fixed
 * values.
 */
#include "services/m_adjust_tacking_impl.h"

#include "platform/device/device_info.h"
#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/time.h"
#include "services/m_debug.h"
#include "services/m_helper.h"
#include "services/m_sdk_behaviour.h"

namespace Zelk {

platform::AttributionSdk::Options MAdjustTackingImpl::DefaultSdkOptions() {
  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  platform::AttributionSdk::Options options;
  options.environment = device.IsEditor() || device.IsDevelopmentBuild()
                            ? platform::AttributionEnvironment::Sandbox
                            : platform::AttributionEnvironment::Production;
  options.dataFolder = device.PersistentDataPath();
  options.installSeed = device.DeviceUniqueIdentifier();
  options.clock = [] { return engine::Time::time; };
  options.log = [](std::string_view line) { MDebug::Log(line); };
  return options;
}

MAdjustTackingImpl::MAdjustTackingImpl(const ConfigManager::Adjust& config, MSDKBehaviour* sdk,
                                       platform::AttributionSdk::Options options)
    : _events(config.events), _mSDK(sdk) {
  options.appToken = config.AppID;
  sdk_.Start(std::move(options));
}

void MAdjustTackingImpl::TrackEvent(const std::string& id) { TrackEvent(id, {}); }

void MAdjustTackingImpl::TrackEvent(const std::string& id, const MEventParams& list) {
  // An id without a configured token is logged and dropped, so the SDK never sees a raw key.
  auto it = _events.find(id);
  if (it == _events.end()) {
    MDebug::LogError("TrackEvent 错误的key:" + id);
    return;
  }
  sdk_.TrackEvent(it->second, list);
}

void MAdjustTackingImpl::GetID(std::function<void(const MFatId&)> callfunc) {
  MFatId ids;
  if (auto adid = sdk_.Adid()) {
    ids.UpdateId(MIdEnum::USERID, *adid);
  } else if (_mSDK) {
    std::weak_ptr<bool> alive = alive_;
    _mSDK->StartCoroutine(MHelper::WaitUntil(
        [this, alive, callfunc] {
          // Tested before sdk_ is touched, because the routine can outlive this object; returning
          // true ends the wait.
          if (alive.expired()) return true;
          auto adid = sdk_.Adid();
          if (!adid) return false;
          callfunc(MFatId().UpdateId(MIdEnum::USERID, *adid));
          return true;
        },
        1.0f));
  }
  // The desktop build stands in for the phone build: it reports the platform id and asks for
  // the advertising id, which the SDK answers on a worker thread.
  ids.UpdateId(MIdEnum::ANDROIDID, platform::DeviceInfo::Current().DeviceUniqueIdentifier());
  std::weak_ptr<bool> alive = alive_;
  sdk_.GetGoogleAdId([alive, callfunc](std::string gaid) {
    if (gaid.empty()) return;
    // The flag is tested inside the queued task, not on the worker thread, since the object may go
    // away while the task waits in the queue.
    platform::MainThreadDispatcher::Instance().Enqueue([alive, callfunc, gaid] {
      if (alive.expired()) return;
      callfunc(MFatId().UpdateId(MIdEnum::GAID, gaid));
    });
  });
  // One request can call callfunc up to three times: here with the platform id and a user id if
  // known, from the poll with the user id alone, and from the dispatcher with the advertising id
  // alone. Receivers must merge the sets, not replace one with the next.
  callfunc(ids);
}

void MAdjustTackingImpl::GetAttribution(std::function<void(const MAttributionData&)> callfunc) {
  // Stored first because DeliverAttribution reads it. There is one slot, so a newer request takes
  // over the answer of a poll still running.
  attrCallfunc = std::move(callfunc);
  if (sdk_.AttributionNetwork() || !_mSDK) {
    DeliverAttribution();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  _mSDK->StartCoroutine(MHelper::WaitUntil(
      [this, alive] {
        if (alive.expired()) return true;
        if (!sdk_.AttributionNetwork()) return false;
        DeliverAttribution();
        return true;
      },
      1.0f));
}

void MAdjustTackingImpl::DeliverAttribution() {
  std::optional<std::string> network = sdk_.AttributionNetwork();
  if (!network) return;
  MDebug::LogError("Attribution:", *network);
  if (attrCallfunc) attrCallfunc(MAttributionData{*network});
}

void MAdjustTackingImpl::RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) {
  // Tracking authorisation exists only on Apple devices; elsewhere the answer is "not
  // authorised", which yields no id.
  if (callfunc) callfunc(std::nullopt);
}

void MStubTackingImpl::TrackEvent(const std::string& id) { MDebug::Log("TrackEvent:", id); }

void MStubTackingImpl::TrackEvent(const std::string& id, const MEventParams& list) {
  std::string pairs;
  // Pairs follow each other without a separator: a=1 then b=2 gives "(a, 1)(b, 2)".
  for (const auto& [key, value] : list) pairs += "(" + key + ", " + value + ")";
  MDebug::Log("TrackEvent:" + id + "  " + pairs);
}

void MStubTackingImpl::GetID(std::function<void(const MFatId&)> callfunc) {
  callfunc(MFatId().UpdateId(MIdEnum::USERID, "stub"));
}

void MStubTackingImpl::GetAttribution(std::function<void(const MAttributionData&)> callfunc) {
  callfunc(MAttributionData{"Organic"});
}

void MStubTackingImpl::RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) {
  if (callfunc) callfunc(std::string("stub"));
}

}  // namespace Zelk
