#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ref.h"

namespace Zelk {

class MSDKBehaviour;

/// The install-segment switch (pack A or pack B), kept in the stored preferences. Construction
/// registers the debug switch "当前A/B状态" and asks two servers in turn: the store-review check
/// (configuration "money_attribute") and, once an advertising id is known, the attribution check
/// ("adjust_attribute"). Either one can mark the install as pack B, which is tracked once as
/// "packb". Every part put into an address is percent-escaped. Nothing in this game creates it.
class IsPackAOrPackB {
 public:
  static constexpr const char* kFlagKey = "IsPackAOrPackB_IsPackB";

  /// Supplies the advertising id the second check waits for; none yet. The default has none, so
  /// that check waits for good.
  using AdvertisingIdSource = std::function<std::optional<std::string>()>;

  explicit IsPackAOrPackB(MSDKBehaviour* sdk, AdvertisingIdSource advertisingId = nullptr);
  ~IsPackAOrPackB();
  IsPackAOrPackB(const IsPackAOrPackB&) = delete;
  IsPackAOrPackB& operator=(const IsPackAOrPackB&) = delete;

  bool GetIsPackB() const { return isPackB; }
  /// Whether the checks finished.
  bool GetIsRequerOver() const { return isMainSetPackBOver; }

  /// The stored flag: set only when exactly 1.
  static bool StoredFlag();

  bool isPackB = false;
  bool isMainSetPackBOver = false;

  /// `pattern` with "{0}" and "{1}" replaced by the escaped `first` and `second`.
  static std::string FormatAddress(const std::string& pattern, const std::string& first,
                                   const std::string& second);

 private:
  void FirstCheck();
  void SecondCheck();
  void AskForAttribution(const std::string& advertisingId);
  void MarkPackB();
  void Finish();
  /// Sends a GET; `onAnswer` gets the status and body, only when an answer came (errors stop the
  /// check with a line).
  void Get(const std::string& url, const char* check,
           std::function<void(IsPackAOrPackB&, long, const std::string&)> onAnswer);

  MSDKBehaviour* sdk_;
  AdvertisingIdSource advertisingId_;
  std::shared_ptr<IsPackAOrPackB*> self_;
};

}  // namespace Zelk
