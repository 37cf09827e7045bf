/*
 * Decides between pack A and pack B and keeps the result as a stored flag. The constructor starts
 * the chain: FirstCheck asks the store-review address, SecondCheck obtains an advertising id, and
 * AskForAttribution sends it. Either answer can set the flag through MarkPackB, and Finish
 * publishes the outcome. A stored pack B skips the remaining requests, while a failed request or a
 * missing address ends the chain without Finish. Pending answers hold a weak reference to self_
 * and do nothing once the object is gone.
 */
#include "services/is_pack_a_or_pack_b.h"

#include <nlohmann/json.hpp>

#include "platform/device/device_info.h"
#include "platform/net/http_client.h"
#include "platform/prefs/prefs.h"
#include "services/config_manager.h"
#include "services/m_debug.h"
#include "services/m_debug_view.h"
#include "services/m_helper.h"
#include "services/m_sdk_behaviour.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {
namespace {

void StoreFlag(bool packB) {
  platform::Prefs& prefs = platform::Prefs::Instance();
  prefs.SetInt(IsPackAOrPackB::kFlagKey, packB ? 1 : 0);
  prefs.Save();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

// Only a stored 1 means pack B; a missing value reads as 0, pack A.
bool IsPackAOrPackB::StoredFlag() { return platform::Prefs::Instance().GetInt(kFlagKey, 0) == 1; }

std::string IsPackAOrPackB::FormatAddress(const std::string& pattern, const std::string& first,
                                          const std::string& second) {
  std::string text = pattern;
  // Escaped parts hold no braces, so a value can never form a placeholder.
  ReplaceAll(text, "{0}", platform::EscapeUrlPart(first));
  ReplaceAll(text, "{1}", platform::EscapeUrlPart(second));
  return text;
}

IsPackAOrPackB::IsPackAOrPackB(MSDKBehaviour* sdk, AdvertisingIdSource advertisingId)
    : sdk_(sdk),
      advertisingId_(std::move(advertisingId)),
      self_(std::make_shared<IsPackAOrPackB*>(this)) {
  // The debug switch writes the stored flag directly: it sends no tracking event and leaves
  // isPackB as it was until Finish runs.
  MDebug::RegistDebugMenu({{"当前A/B状态", StoredFlag(), DebugMenuType::Switch,
                            [](DebugMenu& entry) {
                              // The pointer form of any_cast gives null when the entry holds no
                              // bool, and pack A is stored then.
                              const bool* on = std::any_cast<bool>(&entry.Value);
                              StoreFlag(on && *on);
                            },
                            ""}});
  FirstCheck();
}

IsPackAOrPackB::~IsPackAOrPackB() { self_.reset(); }

// A transport failure or a status of 400 or more is logged and ends the chain. Every lower status
// reaches onAnswer, so the callers test for 200 themselves. check is kept as a bare pointer until
// the answer comes, so pass a string literal.
void IsPackAOrPackB::Get(const std::string& url, const char* check,
                         std::function<void(IsPackAOrPackB&, long, const std::string&)> onAnswer) {
  platform::HttpRequest request;
  request.url = url;
  std::weak_ptr<IsPackAOrPackB*> weak = self_;
  platform::HttpClient::Instance().Send(
      std::move(request), [weak, check, onAnswer](const platform::HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        if (!response.transportOk || response.status >= 400) {
          MDebug::LogError(
              "IsPackAOrPackB:", check, "check stopped:",
              response.transportOk ? "HTTP " + std::to_string(response.status) : response.error);
          return;
        }
        onAnswer(**self, response.status, response.body);
      });
}

void IsPackAOrPackB::FirstCheck() {
  // A stored pack B needs no more asking; the result is known at once.
  if (StoredFlag()) return Finish();
  const ConfigManager& config = ConfigManager::Instance();
  if (config.basic.MoneyAttribute.empty()) {
    MDebug::LogError("IsPackAOrPackB: no store-review address (money_attribute); check stopped");
    return;
  }
  // The suffix joins the pattern before the placeholders are filled: {0} becomes BIName and {1}
  // the app version.
  const std::string url =
      FormatAddress(config.basic.MoneyAttribute + "android", config.basic.BIName,
                    std::string(platform::DeviceInfo::AppVersion()));
  Get(url, "store-review", [](IsPackAOrPackB& self, long status, const std::string& body) {
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // The whole answer must equal {"store_review": true}; an extra member, false or a body that is
    // not JSON does not match, and the second check follows.
    if (status == 200 && answer == nlohmann::json{{"store_review", true}}) self.MarkPackB();
    if (StoredFlag()) return self.Finish();
    self.SecondCheck();
  });
}

void IsPackAOrPackB::SecondCheck() {
  if (StoredFlag()) return Finish();
  std::optional<std::string> id = advertisingId_ ? advertisingId_() : std::nullopt;
  if (id && !id->empty()) return AskForAttribution(*id);
  if (!sdk_) return;
  std::weak_ptr<IsPackAOrPackB*> weak = self_;
  // The predicate returns true to end the wait, either because the object is gone or because the
  // request was sent. While no id turns up, Finish is not reached.
  sdk_->StartCoroutine(MHelper::WaitUntil(
      [weak] {
        auto self = weak.lock();
        if (!self) return true;
        IsPackAOrPackB& me = **self;
        std::optional<std::string> id = me.advertisingId_ ? me.advertisingId_() : std::nullopt;
        if (!id || id->empty()) return false;
        me.AskForAttribution(*id);
        return true;
      },
      1.0f));
}

void IsPackAOrPackB::AskForAttribution(const std::string& advertisingId) {
  const ConfigManager& config = ConfigManager::Instance();
  if (config.basic.AdjustAttribute.empty()) {
    MDebug::LogError("IsPackAOrPackB: no attribution address (adjust_attribute); check stopped");
    return;
  }
  const std::string url =
      FormatAddress(config.basic.AdjustAttribute, advertisingId, config.basic.BIName);
  Get(url, "attribution", [](IsPackAOrPackB& self, long status, const std::string& body) {
    // The body must be exactly "1", without even a line break. Any other answer that gets here
    // leaves the flag alone, and Finish reports what is stored.
    if (status == 200 && body == "1") self.MarkPackB();
    self.Finish();
  });
}

void IsPackAOrPackB::MarkPackB() {
  // This return keeps the tracking event to the change from A to B.
  if (StoredFlag()) return;
  StoreFlag(true);
  if (sdk_ && sdk_->EventMgr) sdk_->EventMgr->TrackPackB();
}

void IsPackAOrPackB::Finish() {
  isPackB = StoredFlag();
  // Set after isPackB, so code that sees this flag finds the result in place.
  isMainSetPackBOver = true;
  MDebug::LogError("A/BPack请求完成是", isPackB ? "B" : "A");
}

}  // namespace Zelk
