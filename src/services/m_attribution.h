#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prefs;
}

namespace Zelk {

/// Kinds of device id, in their fixed order.
enum class MIdEnum { DEVICEID = 0, ANDROIDID = 1, IDFV = 2, USERID = 3, GAID = 4, IDFA = 5 };

/// "deviceid", "androidid", "idfv", "userid", "gaid", "idfa".
std::string_view LowerName(MIdEnum kind);

struct MId {
  std::string ID;
  std::string Name;  // the kind's lower-case name
};

/// A device's ids, at most one per kind.
class MFatId {
 public:
  std::map<MIdEnum, MId> FatId;

  bool HasId(MIdEnum name) const { return FatId.count(name) != 0; }
  std::optional<std::string> GetId(MIdEnum name) const;
  std::vector<MId> GetIdList() const;
  /// Ignores an empty id; otherwise sets the kind's entry.
  MFatId& UpdateId(MIdEnum name, std::string_view id);
  /// Takes over every entry of `fatId` that this set lacks or holds with another text; true
  /// when anything changed.
  bool Merge(const MFatId& fatId);
  /// The first present of IDFA, GAID, USERID, IDFV, ANDROIDID, DEVICEID.
  std::optional<MId> GetPerferId() const;
  /// {"deviceid":"a1","userid":"b2"}: present kinds in kind order.
  std::string ToJson() const;
  /// Takes every kind whose lower-case name is a non-empty text member. A text that is not a
  /// JSON object logs an error and changes nothing.
  MFatId& UpdateFromJson(std::string_view json);
};

struct MAttributionData {
  std::string network;
  std::string ToJson() const;
  /// None (with an error line) when `json` is not an object with a text "network".
  static std::optional<MAttributionData> FromJson(std::string_view json);
};

/// Source of ids and attribution (the tracking implementations).
class MAttributionImpl {
 public:
  virtual ~MAttributionImpl() = default;
  /// `callfunc` may be called several times, on the main thread.
  virtual void GetID(std::function<void(const MFatId&)> callfunc) = 0;
  virtual void GetAttribution(std::function<void(const MAttributionData&)> callfunc) = 0;
  virtual void RequestIdfa(std::function<void(std::optional<std::string>)> callfunc) = 0;
  /// A simulating source: its ids are made up, so they are used for this run but never stored.
  virtual bool IsSimulated() const { return false; }
};

/// Owns the device's id set and the install's attribution, keeps both in the stored preferences
/// and notifies one listener for each.
class MAttributionMgr {
 public:
  static constexpr const char* kDeviceIdKey = "PLAYERPREFS_DEVICEID";
  static constexpr const char* kAttrKey = "PLAYERPREFS_ATTR";

  /// The id the simulating source reports for every kind it knows.
  static constexpr const char* kSimulatedId = "stub";

  MFatId DeviceId;
  std::optional<MAttributionData> AttrData;
  MAttributionImpl* mAttrImpl = nullptr;

  virtual ~MAttributionMgr() = default;
  /// Loads the stored ids and attribution, adds the device's own id and asks `impl` (may be
  /// none) for more.
  virtual void Init(MAttributionImpl* impl);
  void OnDeviceIdChange(std::function<void(const MFatId&)> callfunc);
  void OnAttributionChange(std::function<void(const MAttributionData&)> callfunc);
  void RequestIdfa(std::function<void(std::optional<std::string>)> callfunc);

 private:
  void OnIds(const MFatId& ids);
  void OnAttribution(const MAttributionData& data);

  // The ids worth keeping: the stored ones and those of a real source.
  MFatId storedIds_;
  std::function<void(const MFatId&)> _DeviceIdCallfunc;
  std::function<void(const MAttributionData&)> _AttributionCallfunc;
};

}  // namespace Zelk
