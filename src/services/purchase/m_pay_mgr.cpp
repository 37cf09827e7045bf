/*
 * Connects the game, the attached store and the verification server. Purchases go down to the
 * store, whose reports come back through the listener methods, and a receipt goes on to
 * MPaymentVerify with the device id and the configured price added. Init has to run before
 * receipts can be verified, as it supplies both the component that knows the device id and the
 * verification address.
 */
#include "services/purchase/m_pay_mgr.h"

#include "platform/crypto/digest.h"
#include "platform/dispatch/main_thread_dispatcher.h"
#include "services/config_manager.h"
#include "services/m_attribution.h"
#include "services/m_debug.h"
#include "services/m_sdk_behaviour.h"
#include "services/purchase/google_iap.h"
#include "services/purchase/m_payment_verify.h"
#include "services/purchase/m_stub_pay_impl.h"

namespace Zelk {
namespace {

// A check that cannot start still answers later, on the main thread, like one that went out.
void FailLater(MPayVerifyResult result, const std::string& payId, const std::string& why) {
  MDebug::LogError("GoogleIap Validator Fail ! " + why);
  // Queued rather than called, so the store's callback does not run while the store is still
  // inside its own request for a check.
  platform::MainThreadDispatcher::Instance().Enqueue([result = std::move(result), payId] {
    if (result) result(false, payId);
  });
}

}  // namespace

MPayMgr::~MPayMgr() = default;

void MPayMgr::Init(MSDKBehaviour* behaviour) {
  _behaviour = behaviour;
  MPaymentVerify::UseVerifyUrlSetting(ConfigManager::Instance().iap.VerifyUrl);
}

void MPayMgr::SetPayImpl(std::unique_ptr<MPayImpl> impl) {
  _payImpl = std::move(impl);
  // The store may have been built with another listener or none; from here its reports come to
  // this manager.
  if (_payImpl) _payImpl->listener1 = this;
}

void MPayMgr::BuyFirstProductForTest() {
  const ConfigManager::Iap& iap = ConfigManager::Instance().iap;
  if (iap.productIds.empty()) {
    MDebug::ShowTip(MError::From(MErrorCode::PayInvaildProduct).AddExtra("no configured product"));
    return;
  }
  // A store that is already attached is kept and gets the test purchase.
  if (!_payImpl) {
    MDebug::Log("MPayMgr: the simulated store is attached for a test purchase");
    // May be null before Init; the simulated store then reports the purchase as failed.
    engine::Component* runner = _behaviour;
    SetPayImpl(std::make_unique<MStubPayImpl>(this, runner, iap, true));
  }
  Buy(iap.productIds.front(), "debug");
}

void MPayMgr::Buy(const std::string& payId, const std::string& payData) {
  MDebug::Log("Buy : " + payId + "   " + payData);
  if (!_payImpl) {
    // With no store there is no saved text to look up, so the caller's text is passed on directly.
    onPayFail(payId, payData, MError::From(MErrorCode::PayInitFail).AddExtra("no store"));
    return;
  }
  _payImpl->Buy(payId, payData);
}

void MPayMgr::RestorePurchases() {
  if (_payImpl) _payImpl->RestorePurchases();
}

std::optional<MPayItemMeta> MPayMgr::GetProduct(const std::string& payId) {
  MDebug::Log("GetProduct : " + payId);
  if (!_payImpl) return std::nullopt;
  return _payImpl->GetProduct(payId);
}

void MPayMgr::onInitFail(const MError& error) { MDebug::ShowTip(error); }

void MPayMgr::onPayCancel(const std::string& payId, const std::string& payUserId) {
  MDebug::ShowTip(
      MError::From(MErrorCode::PayCancelled).AddDebug("onPayCancel:", payId, payUserId));
}

void MPayMgr::onPayFail(const std::string& payId, const std::string& payUserId, MError error) {
  MDebug::ShowTip(error.AddDebug("onPayFail:", payId, payUserId));
}

void MPayMgr::onPaySuccess(const std::string& payId, const std::string& payUserId) {
  MDebug::Log("onPaySuccess : " + payId + "   " + payUserId);
}

void MPayMgr::onVerifySuccess(const std::string& payId, const std::string& payUserId) {
  MDebug::Log("onVerifySuccess : " + payId + "   " + payUserId);
}

void MPayMgr::onVerifyFail(const std::string& payId, const std::string& payUserId, MError error) {
  MDebug::ShowTip(error.AddDebug("onVerifyFail : " + payId + "   " + payUserId));
}

void MPayMgr::onPaymentVerify(const std::string& payId, const std::string& receipt,
                              const std::string&, MPayVerifyResult result) {
  // The receipt holds the purchase token: the log sees only its digest.
  MDebug::Log("onPaymentVerify : " + payId + "   " + platform::ShortDigest(receipt));
  // Stays empty without a component or attribution manager as well as when the device has no
  // preferred id, so one check below covers all three.
  std::optional<MId> id;
  if (_behaviour && _behaviour->AttrMgr) id = _behaviour->AttrMgr->DeviceId.GetPerferId();
  if (!id) return FailLater(std::move(result), payId, "the device has no id to verify with");
  MDebug::Log("onPaymentVerify : " + id->ID + "   " + id->Name);

  // The price sent is the configured payPrice, not the store's localizedPrice, so a product known
  // to the store but absent from the configuration cannot be verified.
  const ConfigManager& config = ConfigManager::Instance();
  auto product = config.iap.products.find(payId);
  if (product == config.iap.products.end())
    return FailLater(std::move(result), payId, "the product " + payId + " is not configured");
  std::string error;
  std::optional<GoogleIap> request = GoogleIap::FromReceipt(
      config.basic.BIName, id->ID, id->Name, product->second.payPrice, receipt, error);
  if (!request) return FailLater(std::move(result), payId, error);
  // From here the answer carries the product id read from the receipt, while the early failures
  // above answer with payId.
  MPaymentVerify::PostGoogleIap(MPaymentVerify::VerifyUrl, *request, std::move(result));
}

}  // namespace Zelk
