#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/purchase/i_pay_listener.h"
#include "services/purchase/m_pay_impl.h"

namespace Zelk {

class MSDKBehaviour;

/// The purchase manager: buys through the attached store, shows the tips of failures and checks
/// receipts on the verification server. This game attaches no store; without one every purchase
/// fails with `PayInitFail`.
class MPayMgr : public IPayListener {
 public:
  ~MPayMgr() override;

  /// Keeps the services component and reads the verification address setting.
  virtual void Init(MSDKBehaviour* behaviour);
  /// Logs "Buy : " with the product and the caller's text, then buys through the store.
  virtual void Buy(const std::string& payId, const std::string& payData);
  virtual void RestorePurchases();
  /// Logs "GetProduct : " and the id; the store's description of the product, or none.
  std::optional<MPayItemMeta> GetProduct(const std::string& payId);

  /// Buys the first configured product with the simulated store (attached on first use) whose
  /// receipts go through the real verification; for the debug menu of test devices.
  void BuyFirstProductForTest();

  /// Attaches a store; it reports to this manager.
  void SetPayImpl(std::unique_ptr<MPayImpl> impl);
  MPayImpl* PayImpl() const { return _payImpl.get(); }

  void onInitFail(const MError& error) override;
  void onPayCancel(const std::string& payId, const std::string& payUserId) override;
  void onPayFail(const std::string& payId, const std::string& payUserId, MError error) override;
  void onPaySuccess(const std::string& payId, const std::string& payUserId) override;
  void onVerifySuccess(const std::string& payId, const std::string& payUserId) override;
  void onVerifyFail(const std::string& payId, const std::string& payUserId, MError error) override;
  /// Builds the receipt-check request from the device's preferred id, the configured price and
  /// the receipt, and posts it to MPaymentVerify::VerifyUrl. `key` is not used. A receipt that
  /// cannot be read, an unknown product or a device without ids fails the check at once.
  void onPaymentVerify(const std::string& payId, const std::string& receipt, const std::string& key,
                       MPayVerifyResult result) override;

 protected:
  std::unique_ptr<MPayImpl> _payImpl;
  MSDKBehaviour* _behaviour = nullptr;
};

}  // namespace Zelk
