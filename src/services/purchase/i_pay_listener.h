#pragma once
#include <functional>
#include <string>

#include "services/m_error.h"

namespace Zelk {

/// The verdict of a receipt check: verified, and the product id it was for.
using MPayVerifyResult = std::function<void(bool verified, const std::string& productId)>;

/// Receives a store's progress reports. `payUserId` is the caller's text attached to the
/// purchase (empty when none).
class IPayListener {
 public:
  virtual ~IPayListener() = default;
  virtual void onInitFail(const MError& error) = 0;
  virtual void onPayCancel(const std::string& payId, const std::string& payUserId) = 0;
  virtual void onPayFail(const std::string& payId, const std::string& payUserId, MError error) = 0;
  virtual void onPaySuccess(const std::string& payId, const std::string& payUserId) = 0;
  virtual void onVerifySuccess(const std::string& payId, const std::string& payUserId) = 0;
  virtual void onVerifyFail(const std::string& payId, const std::string& payUserId,
                            MError error) = 0;
  /// The store asks for a receipt check; `result` gets the verdict on the main thread.
  virtual void onPaymentVerify(const std::string& payId, const std::string& receipt,
                               const std::string& key, MPayVerifyResult result) = 0;
};

}  // namespace Zelk
