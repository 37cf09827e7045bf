/*
 * Turns a store receipt into a verification request and writes that request out as JSON, in full
 * for the server or reduced for the log. A receipt is JSON nested as text: FromReceipt parses the
 * receipt, then the payload text inside it, then the purchase text inside that, and stops at the
 * first level that lacks what it needs. Purchase text and signature are passed on exactly as
 * received, since a signature matches only the unchanged text.
 */
#include "services/purchase/google_iap.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/crypto/digest.h"

namespace Zelk {
namespace {

// Malformed JSON needs no check of its own: parsing with exceptions off gives a discarded value,
// which is not an object and so ends here as none.
std::optional<std::string> TextMember(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The float's shortest decimal form, so 0.99f is sent as 0.99 rather than 0.9900000095.
double AsDecimal(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  // Reading the short text back gives the double nearest to 0.99, not the widened float.
  double out = value;
  std::from_chars(buffer, end, out);
  return out;
}

}  // namespace

std::optional<GoogleIap> GoogleIap::FromReceipt(std::string appName, std::string uid,
                                                std::string uidType, float price,
                                                std::string_view receipt, std::string& error) {
  nlohmann::json outer = nlohmann::json::parse(receipt, nullptr, false);
  std::optional<std::string> payloadText = TextMember(outer, "Payload");
  if (!payloadText) {
    error = "the receipt is not a JSON object with a text \"Payload\"";
    return std::nullopt;
  }
  nlohmann::json payload = nlohmann::json::parse(*payloadText, nullptr, false);
  std::optional<std::string> json = TextMember(payload, "json");
  std::optional<std::string> signature = TextMember(payload, "signature");
  if (!json || !signature) {
    error = "the receipt's payload lacks the texts \"json\" and \"signature\"";
    return std::nullopt;
  }
  std::optional<std::string> productId =
      TextMember(nlohmann::json::parse(*json, nullptr, false), "productId");
  if (!productId) {
    error = "the receipt's purchase data has no text \"productId\"";
    return std::nullopt;
  }
  // Built only after all three levels passed, so a caller never gets a half-filled request.
  GoogleIap request;
  request.productid = std::move(*productId);
  request.signature = std::move(*signature);
  request.message = std::move(*json);
  request.app_name = std::move(appName);
  request.uid = std::move(uid);
  request.uid_type = std::move(uidType);
  request.dollar = price;
  return request;
}

std::string GoogleIap::ToJson() const {
  nlohmann::ordered_json out;
  out["result"] = result;
  out["productid"] = productid;
  out["signature"] = signature;
  out["message"] = message;
  out["_sender"] = _sender;
  out["app_name"] = app_name;
  out["uid"] = uid;
  out["uid_type"] = uid_type;
  out["dollar"] = AsDecimal(dollar);
  // Invalid UTF-8 is replaced, because the default handler would throw while dumping.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string GoogleIap::ToLogText() const {
  nlohmann::ordered_json out;
  out["productid"] = productid;
  out["signature"] = platform::ShortDigest(signature);
  out["message"] = platform::ShortDigest(message);
  out["app_name"] = app_name;
  out["uid_type"] = uid_type;
  out["dollar"] = AsDecimal(dollar);
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Zelk
