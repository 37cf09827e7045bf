/*
 * Common part of the stores: it starts a purchase for a known product and passes progress to the
 * listener. The caller's text is kept per product id in _userData and looked up again for purchase
 * and verification reports, so a store needs to hand over just the id. Without a listener the
 * reports are dropped.
 */
#include "services/purchase/m_pay_impl.h"

#include "services/m_debug.h"

namespace Zelk {

void MPayImpl::Buy(const std::string& payId, const std::string& payData) {
  // Done before the product check, since _OnPayFail looks the text up and would otherwise report
  // that of an earlier purchase.
  _userData.erase(payId);
  if (_PayItemMeta.count(payId) == 0) {
    _OnPayFail(payId, MError::From(MErrorCode::PayInvaildProduct));
    return;
  }
  // Stored before the store starts, because a store may report a failure from inside Buy.
  _userData[payId] = payData;
  Buy(payId);
}

std::optional<MPayItemMeta> MPayImpl::GetProduct(const std::string& payId) const {
  auto it = _PayItemMeta.find(payId);
  if (it == _PayItemMeta.end()) return std::nullopt;
  return it->second;
}

void MPayImpl::Initialed() { MDebug::Log("内购初始化完成"); }

std::string MPayImpl::UserData(const std::string& payId) const {
  auto it = _userData.find(payId);
  return it == _userData.end() ? std::string() : it->second;
}

void MPayImpl::_OnInitializeFail(const MError& error) {
  if (listener1) listener1->onInitFail(error);
}
void MPayImpl::_OnPayCancel(const std::string& payId) {
  if (listener1) listener1->onPayCancel(payId, UserData(payId));
}
void MPayImpl::_OnPayFail(const std::string& payId, MError error) {
  if (listener1) listener1->onPayFail(payId, UserData(payId), std::move(error));
}
void MPayImpl::_OnPaySuccess(const std::string& payId) {
  if (listener1) listener1->onPaySuccess(payId, UserData(payId));
}
void MPayImpl::_OnPaymentVerify(const std::string& payId, const std::string& receipt,
                                const std::string& key, MPayVerifyResult result) {
  if (listener1) listener1->onPaymentVerify(payId, receipt, key, std::move(result));
}
void MPayImpl::_OnVerifySuccess(const std::string& payId, const std::string&, const std::string&) {
  if (listener1) listener1->onVerifySuccess(payId, UserData(payId));
}
void MPayImpl::_onVerifyFail(const std::string& payId, MError error) {
  if (listener1) listener1->onVerifyFail(payId, UserData(payId), std::move(error));
}

}  // namespace Zelk
