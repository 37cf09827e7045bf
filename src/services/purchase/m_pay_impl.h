#pragma once
#include <map>
#include <optional>
#include <string>

#include "services/purchase/i_pay_listener.h"
#include "services/purchase/m_pay_item_meta.h"

namespace Zelk {

/// One store behind the purchase manager. It knows its products (`_PayItemMeta`), remembers the
/// caller's text of each purchase and reports progress to its listener through the reporters,
/// which attach that text.
class MPayImpl {
 public:
  explicit MPayImpl(IPayListener* listener) : listener1(listener) {}
  virtual ~MPayImpl() = default;

  /// Forgets an earlier `payData` of the product; a product the store does not know fails with
  /// `PayInvaildProduct`, otherwise the store's purchase starts.
  void Buy(const std::string& payId, const std::string& payData);
  std::optional<MPayItemMeta> GetProduct(const std::string& payId) const;
  virtual void RestorePurchases() = 0;
  /// Logs "内购初始化完成".
  virtual void Initialed();

  IPayListener* listener1 = nullptr;
  std::map<std::string, std::string> _userData;
  std::map<std::string, MPayItemMeta> _PayItemMeta;

 protected:
  virtual void Buy(const std::string& payId) = 0;

  void _OnInitializeFail(const MError& error);
  void _OnPayCancel(const std::string& payId);
  void _OnPayFail(const std::string& payId, MError error);
  void _OnPaySuccess(const std::string& payId);
  void _OnPaymentVerify(const std::string& payId, const std::string& receipt,
                        const std::string& key, MPayVerifyResult result);
  /// Price and order id are the store's; only the product and the caller's text go on.
  void _OnVerifySuccess(const std::string& payId, const std::string& price,
                        const std::string& orderId);
  void _onVerifyFail(const std::string& payId, MError error);

 private:
  std::string UserData(const std::string& payId) const;
};

}  // namespace Zelk
