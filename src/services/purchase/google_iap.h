#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Zelk {

/// The receipt-check request for a store purchase. `signature` and `message` (the signed
/// purchase data, which holds the purchase token) are secrets: they go to the verification
/// server and nowhere else.
struct GoogleIap {
  std::string result = "successed";
  std::string productid;
  std::string signature;
  std::string message;
  std::string _sender = "GoogleIABHelp";
  std::string app_name;
  std::string uid;
  std::string uid_type;
  float dollar = 0;

  /// Reads the store plug-in's receipt: its text member "Payload" is JSON again, holding the
  /// signed purchase data "json" (a JSON text with "productId") and its "signature". None, with
  /// `error` naming the missing part, when the receipt is not of that shape.
  static std::optional<GoogleIap> FromReceipt(std::string appName, std::string uid,
                                              std::string uidType, float price,
                                              std::string_view receipt, std::string& error);

  /// The nine fields as one JSON object in their fixed order; `dollar` is a number.
  std::string ToJson() const;
  /// The request as a log line may show it: the secrets only as digests.
  std::string ToLogText() const;
};

}  // namespace Zelk
