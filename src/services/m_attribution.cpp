/*
 * Holds the device's ids and the install's attribution, turns them to and from JSON and keeps them
 * in the preferences. Init loads what is stored, then asks the source, whose answers come back
 * through OnIds and OnAttribution, at once or later. Each answer updates the memory copy before
 * the listener hears of it. Ids live in two sets: one for this run, which takes every answer, and
 * one for storage, which leaves out those of a simulated source.
 */
#include "services/m_attribution.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/device/device_info.h"
#include "platform/prefs/prefs.h"
#include "services/m_debug.h"

namespace Zelk {
namespace {

constexpr std::array kAllKinds = {MIdEnum::DEVICEID, MIdEnum::ANDROIDID, MIdEnum::IDFV,
                                  MIdEnum::USERID,   MIdEnum::GAID,      MIdEnum::IDFA};

// Persisting after every change keeps the ids across a crash as well as a normal quit.
void Store(const char* key, const std::string& value) {
  platform::Prefs& prefs = platform::Prefs::Instance();
  prefs.SetString(key, value);
  prefs.Save();
}

}  // namespace

std::string_view LowerName(MIdEnum kind) {
  switch (kind) {
    case MIdEnum::DEVICEID:
      return "deviceid";
    case MIdEnum::ANDROIDID:
      return "androidid";
    case MIdEnum::IDFV:
      return "idfv";
    case MIdEnum::USERID:
      return "userid";
    case MIdEnum::GAID:
      return "gaid";
    case MIdEnum::IDFA:
      return "idfa";
  }
  return "";
}

std::optional<std::string> MFatId::GetId(MIdEnum name) const {
  auto it = FatId.find(name);
  if (it == FatId.end()) return std::nullopt;
  return it->second.ID;
}

std::vector<MId> MFatId::GetIdList() const {
  std::vector<MId> list;
  for (const auto& [kind, id] : FatId) list.push_back(id);
  return list;
}

MFatId& MFatId::UpdateId(MIdEnum name, std::string_view id) {
  if (id.empty()) return *this;
  FatId[name] = MId{std::string(id), std::string(LowerName(name))};
  return *this;
}

bool MFatId::Merge(const MFatId& fatId) {
  bool changed = false;
  for (const auto& [kind, id] : fatId.FatId) {
    auto it = FatId.find(kind);
    // Equal entries are skipped so that a repeated answer reports no change and causes no new
    // save. Merging user id "b2" and advertising id "g1" into a set that already has "b2" returns
    // true because of "g1" alone.
    if (it != FatId.end() && it->second.ID == id.ID) continue;
    UpdateId(kind, id.ID);
    // UpdateId ignores an empty id, so it must not count as a change either.
    changed = changed || !id.ID.empty();
  }
  return changed;
}

std::optional<MId> MFatId::GetPerferId() const {
  for (MIdEnum kind : {MIdEnum::IDFA, MIdEnum::GAID, MIdEnum::USERID, MIdEnum::IDFV,
                       MIdEnum::ANDROIDID, MIdEnum::DEVICEID}) {
    if (auto it = FatId.find(kind); it != FatId.end()) return it->second;
  }
  return std::nullopt;
}

std::string MFatId::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The map iterates in enum order and ordered_json keeps insertion order, which together fix the
  // member order.
  for (const auto& [kind, id] : FatId) out[std::string(LowerName(kind))] = id.ID;
  // With the replace handler, invalid UTF-8 in an id becomes a replacement character; the default
  // handler would throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

MFatId& MFatId::UpdateFromJson(std::string_view json) {
  MDebug::Log("fatid:", json);
  // The last argument turns exceptions off, so malformed text gives a discarded value, tested
  // next.
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    MDebug::LogError("fatid: the stored ids are not a JSON object and are ignored");
    return *this;
  }
  for (MIdEnum kind : kAllKinds) {
    auto it = document.find(std::string(LowerName(kind)));
    if (it != document.end() && it->is_string()) UpdateId(kind, it->get<std::string>());
  }
  return *this;
}

std::string MAttributionData::ToJson() const {
  return nlohmann::json{{"network", network}}.dump(-1, ' ', false,
                                                   nlohmann::json::error_handler_t::replace);
}

std::optional<MAttributionData> MAttributionData::FromJson(std::string_view json) {
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  // The order of the tests matters: indexing a value that is not an object throws, and indexing a
  // missing key would insert a null.
  if (document.is_discarded() || !document.is_object() || !document.contains("network") ||
      !document["network"].is_string()) {
    MDebug::LogError("Attribution: the stored attribution is not valid and is ignored");
    return std::nullopt;
  }
  return MAttributionData{document["network"].get<std::string>()};
}

void MAttributionMgr::Init(MAttributionImpl* impl) {
  mAttrImpl = impl;
  platform::Prefs& prefs = platform::Prefs::Instance();
  DeviceId = MFatId();
  if (std::string stored = prefs.GetString(kDeviceIdKey); !stored.empty()) {
    DeviceId.UpdateFromJson(stored);
  }
  // Earlier runs stored the simulating source's made-up ids; such an id is no device's.
  for (const MId& id : DeviceId.GetIdList()) {
    // One hit is enough to clean the whole set, since the inner loop erases every simulated entry.
    // GetIdList returns copies, so erasing does not disturb this loop.
    if (id.ID != kSimulatedId) continue;
    MDebug::LogError("fatid: the stored", id.Name, "is a simulated id and is dropped");
    for (auto it = DeviceId.FatId.begin(); it != DeviceId.FatId.end();)
      it = it->second.ID == kSimulatedId ? DeviceId.FatId.erase(it) : std::next(it);
    Store(kDeviceIdKey, DeviceId.ToJson());
    break;
  }
  // Comes after loading, so the current device id replaces a stored one. It is not saved here; it
  // goes out with the next save in OnIds.
  DeviceId.UpdateId(MIdEnum::DEVICEID, platform::DeviceInfo::Current().DeviceUniqueIdentifier());
  // Must be set before GetID, because a source may answer inside that call and OnIds merges into
  // this set.
  storedIds_ = DeviceId;
  if (mAttrImpl) mAttrImpl->GetID([this](const MFatId& ids) { OnIds(ids); });
  // Read before the source is asked; done later, the stored value would overwrite an immediate
  // fresh answer.
  if (prefs.HasKey(kAttrKey)) AttrData = MAttributionData::FromJson(prefs.GetString(kAttrKey));
  if (mAttrImpl) {
    mAttrImpl->GetAttribution([this](const MAttributionData& data) { OnAttribution(data); });
  }
}

void MAttributionMgr::OnIds(const MFatId& ids) {
  DeviceId.Merge(ids);
  // The simulated test comes first, so the short circuit keeps made-up ids out of storedIds_ as
  // well as out of the preferences.
  if (!(mAttrImpl && mAttrImpl->IsSimulated()) && storedIds_.Merge(ids))
    Store(kDeviceIdKey, storedIds_.ToJson());
  if (_DeviceIdCallfunc) _DeviceIdCallfunc(DeviceId);
}

void MAttributionMgr::OnAttribution(const MAttributionData& data) {
  AttrData = data;
  Store(kAttrKey, data.ToJson());
  if (_AttributionCallfunc) _AttributionCallfunc(*AttrData);
}

void MAttributionMgr::OnDeviceIdChange(std::function<void(const MFatId&)> callfunc) {
  _DeviceIdCallfunc = std::move(callfunc);
  // A new listener gets the current ids right away, so it misses nothing that arrived before it
  // registered.
  if (_DeviceIdCallfunc) _DeviceIdCallfunc(DeviceId);
}

void MAttributionMgr::OnAttributionChange(std::function<void(const MAttributionData&)> callfunc) {
  _AttributionCallfunc = std::move(callfunc);
  if (_AttributionCallfunc && AttrData) _AttributionCallfunc(*AttrData);
}

void MAttributionMgr::RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) {
  if (!mAttrImpl) {
    if (callfunc) callfunc(std::nullopt);
    return;
  }
  // The id goes through OnIds before callfunc runs, so the set and its listener are up to date by
  // then. The callback captures this, so the manager must outlive a pending request.
  mAttrImpl->RequestIdfa([this, callfunc = std::move(callfunc)](std::optional<std::string> idfa) {
    if (idfa && !idfa->empty()) {
      MFatId update;
      update.UpdateId(MIdEnum::IDFA, *idfa);
      OnIds(update);
    }
    if (callfunc) callfunc(std::move(idfa));
  });
}

}  // namespace Zelk
