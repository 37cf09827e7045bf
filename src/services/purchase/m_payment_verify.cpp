/*
 * Decides whether an address may carry receipts, posts the request there and turns the server's
 * answer into a yes or no. UseVerifyUrlSetting fills the shared VerifyUrl, but PostGoogleIap uses
 * the address it is given and checks it on each call. A refused address is answered through the
 * main-thread queue, a sent request from the HTTP client's completion handler. In both cases the
 * reason for a failure goes to the log, and the callback learns just the verdict and product id.
 */
#include "services/purchase/m_payment_verify.h"

#include <nlohmann/json.hpp>

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/net/http_client.h"
#include "services/m_debug.h"

namespace Zelk {
namespace {

constexpr const char* kSuccess = "GoogleIap Validator Success ! ";
constexpr const char* kFail = "GoogleIap Validator Fail ! ";

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Empty when the answer verifies the purchase; otherwise why it does not.
std::string Verdict(const platform::HttpResponse& response) {
  // The order matters: status and body mean something only once an answer has arrived, and an HTTP
  // error fails even if its body holds status 0.
  if (!response.transportOk) return "no answer: " + response.error;
  if (response.status < 200 || response.status > 299)
    return "the server answered HTTP " + std::to_string(response.status);
  nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
  if (answer.is_discarded()) return "the answer is not JSON";
  if (!answer.is_object() || !answer.contains("status")) return "the answer has no \"status\"";
  const nlohmann::json& status = answer["status"];
  if (!status.is_number()) return "the answer's \"status\" is not a number";
  // Compared as a double, so 0 and 0.0 both verify, while 1 gives "the answer's status is 1".
  if (status.get<double>() != 0) return "the answer's status is " + status.dump();
  return {};
}

}  // namespace

void MPaymentVerify::UseVerifyUrlSetting(const std::string& configured,
                                         const platform::EnvironmentLookup& environment) {
  std::optional<std::string> fromEnvironment =
      environment ? environment(kVerifyUrlSetting) : std::nullopt;
  // A variable that is set but empty counts as not given.
  VerifyUrl = fromEnvironment && !fromEnvironment->empty() ? *fromEnvironment : configured;
}

std::string MPaymentVerify::RefusalOf(const std::string& url) {
  if (url.empty())
    return std::string("no verification address is set (configuration \"verify_url\" or ") +
           kVerifyUrlSetting + ")";
  const size_t schemeEnd = url.find("://");
  // Without "://" the scheme becomes empty and the address is refused below.
  const std::string scheme = Lower(url.substr(0, schemeEnd == std::string::npos ? 0 : schemeEnd));
  if (scheme == "https") return {};
  if (scheme != "http") return "the verification address is not an http(s) address";
  // Plain http would put receipts on the wire in the clear; only this machine may be reached so.
  const size_t hostStart = schemeEnd + 3;
  // For http and "me@LOCALHOST:8080/x" the authority is "me@localhost:8080", then "localhost:8080"
  // without the user part, and the host is "localhost".
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string authority = Lower(url.substr(
      hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart));
  // The user part has to go before the colon is searched: "localhost:1@elsewhere" would otherwise
  // pass as this machine although it names elsewhere.
  if (size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  std::string host = authority;
  // An IPv6 host contains colons itself, so it ends at its bracket: "[::1]:8080" gives "[::1]".
  // With no closing bracket the host becomes empty and is refused.
  if (authority.rfind('[', 0) == 0) {
    host = authority.substr(0, authority.find(']') + 1);
  } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
  }
  if (IsLoopbackHost(host)) return {};
  return "receipts are sent only over https (plain http only to this machine)";
}

void MPaymentVerify::PostGoogleIap(const std::string& url, const GoogleIap& jsonData,
                                   MPayVerifyResult callback) {
  // Copied because the callback runs after this call, when jsonData may be gone.
  const std::string productId = jsonData.productid;
  MDebug::Log("request:" + jsonData.ToLogText());
  if (std::string refusal = RefusalOf(url); !refusal.empty()) {
    MDebug::LogError(kFail + refusal);
    platform::MainThreadDispatcher::Instance().Enqueue([callback, productId] {
      if (callback) callback(false, productId);
    });
    return;
  }
  platform::HttpRequest request;
  request.method = platform::HttpRequest::Method::Post;
  request.url = url;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = jsonData.ToJson();
  request.totalTimeoutSeconds = TimeoutSeconds;
  request.connectTimeoutSeconds = ConnectTimeoutSeconds;
  platform::HttpClient::Instance().Send(
      std::move(request), [callback, productId](const platform::HttpResponse& response) {
        if (response.transportOk)
          MDebug::Log("response: HTTP", response.status,
                      std::to_string(response.body.size()) + "B");
        const std::string failure = Verdict(response);
        if (failure.empty()) {
          MDebug::Log(kSuccess);
        } else {
          MDebug::LogError(kFail + failure);
        }
        if (callback) callback(failure.empty(), productId);
      });
}

}  // namespace Zelk
