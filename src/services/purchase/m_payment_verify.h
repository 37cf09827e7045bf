#pragma once
#include <string>

#include "platform/device/system_language.h"
#include "services/purchase/google_iap.h"
#include "services/purchase/i_pay_listener.h"

namespace Zelk {

/// Posts a store receipt to the verification server and reports the verdict. Only an answer
/// that is JSON with "status" the number 0 counts as verified; no answer, a timeout, an HTTP
/// error status, a body that is not JSON or any other status is a failed check with one error
/// line. Receipts, signatures and purchase tokens reach the log only as short digests.
class MPaymentVerify {
 public:
  /// The verification address (its path is "/event/google_iap/"). A deployment setting: the
  /// configuration's "libs"/"iap"/"verify_url", overridden by the environment variable named by
  /// kVerifyUrlSetting. Set at purchase start-up by UseVerifyUrlSetting.
  static inline std::string VerifyUrl;
  static constexpr const char* kVerifyUrlSetting = "DISPELLER_VERIFY_URL";
  /// Seconds the whole exchange may take, and the connection alone.
  static inline double TimeoutSeconds = 15;
  static inline double ConnectTimeoutSeconds = 10;

  /// VerifyUrl = the environment's setting when given, else `configured`.
  static void UseVerifyUrlSetting(
      const std::string& configured,
      const platform::EnvironmentLookup& environment = platform::ProcessEnvironment());

  /// Sends `jsonData` as a JSON POST to `url`; `callback` receives the verdict and the request's
  /// product id on the main thread, during a later frame. An address that is empty, not http(s),
  /// or plain http to another machine is refused at once (the callback still runs later, never
  /// inside this call).
  static void PostGoogleIap(const std::string& url, const GoogleIap& jsonData,
                            MPayVerifyResult callback);

  /// Why `url` may not carry receipts; empty when it may.
  static std::string RefusalOf(const std::string& url);
};

}  // namespace Zelk
