/*
 * Plays a store on the services component: Buy starts a coroutine that reports payment, waits a
 * second and then reports verification, by a draw or by the real receipt check. Two things can
 * outlast the store, its running coroutines and a pending verdict. The destructor stops the
 * former, and the expiry of alive_ disarms the latter.
 */
#include "services/purchase/m_stub_pay_impl.h"

#include <nlohmann/json.hpp>

#include "platform/engine/random.h"
#include "services/m_debug.h"

namespace Zelk {

MStubPayImpl::MStubPayImpl(IPayListener* listener, engine::Component* behaviour,
                           const ConfigManager::Iap& config, bool verifyWithServer)
    : MPayImpl(listener), verifyWithServer_(verifyWithServer) {
  if (behaviour) behaviour_ = behaviour->RefAs<engine::Component>();
  Initialed();
  // The empty entries are what lets the base class's Buy accept these ids.
  for (const auto& [id, item] : config.products) _PayItemMeta[id] = MPayItemMeta{};
}

// The purchase routines run on the services component but use this store: they end with it.
MStubPayImpl::~MStubPayImpl() {
  // Expired first, so a verdict arriving from now on no longer touches this store.
  alive_.reset();
  if (engine::Component* behaviour = behaviour_.get())
    for (const auto& handle : purchases_) behaviour->StopCoroutine(handle);
}

// Draws 0 to 20 fail, which is 21 of the 100 values.
bool MStubPayImpl::FailedDraw() { return engine::Random::Range(0, 100) <= 20; }

std::string MStubPayImpl::SimulatedReceipt(const std::string& payId, int serial) {
  nlohmann::ordered_json purchase;
  purchase["orderId"] = "GPA.0000-STUB-" + std::to_string(serial);
  purchase["productId"] = payId;
  purchase["purchaseState"] = 0;
  purchase["purchaseToken"] = "stub-token-" + std::to_string(serial) + "-" + payId;
  nlohmann::ordered_json payload;
  // Dumped to text before being nested, because GoogleIap::FromReceipt expects text at this level
  // and parses it again.
  payload["json"] = purchase.dump();
  payload["signature"] = "stub-signature-" + std::to_string(serial);
  nlohmann::ordered_json receipt;
  receipt["Store"] = "GooglePlay";
  receipt["TransactionID"] = purchase["purchaseToken"];
  receipt["Payload"] = payload.dump();
  return receipt.dump();
}

void MStubPayImpl::Buy(const std::string& payId) {
  engine::Component* behaviour = behaviour_.get();
  if (!behaviour) {
    MDebug::LogError("MStubPayImpl: no services component to run the purchase on");
    _OnPayFail(payId, MError::From(MErrorCode::PayFail));
    return;
  }
  // The handle is kept so that the destructor can stop the routine.
  purchases_.push_back(behaviour->StartCoroutine(Purchase(payId)));
}

// The id is taken by value: the coroutine resumes after Buy has returned, when a reference could
// dangle.
engine::Routine MStubPayImpl::Purchase(std::string payId) {
  if (!verifyWithServer_ && FailedDraw()) {
    _OnPayFail(payId, MError::From(MErrorCode::PayInvaildProduct));
    co_return;
  }
  _OnPaySuccess(payId);
  co_await engine::WaitSeconds(1);
  if (!verifyWithServer_) {
    if (FailedDraw())
      _onVerifyFail(payId, MError::From(MErrorCode::Stub));
    else
      _OnVerifySuccess(payId, "", "");
    co_return;
  }
  // A weak copy, since a shared one would keep the flag alive and hide the store's end.
  std::weak_ptr<bool> alive = alive_;
  _OnPaymentVerify(payId, SimulatedReceipt(payId, ++serial_), "",
                   [this, alive](bool verified, const std::string& productId) {
                     if (alive.expired()) return;
                     if (verified)
                       _OnVerifySuccess(productId, "", "");
                     else
                       _onVerifyFail(productId, MError::From(MErrorCode::PayVerifyFail));
                   });
}

}  // namespace Zelk
