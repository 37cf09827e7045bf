#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "services/config_manager.h"
#include "services/purchase/m_pay_impl.h"

namespace Zelk {

/// A simulated store for running without one. Each configured product is known with an empty
/// description. A purchase fails on a draw of 20 or less out of 0..99 (as an invalid product);
/// otherwise it succeeds and, one second later, is verified or not by a second draw.
/// With `verifyWithServer` the payment always goes through and the second step instead hands a
/// simulated store receipt to the real receipt check and reports its verdict: the whole
/// verification path runs on every purchase.
class MStubPayImpl : public MPayImpl {
 public:
  MStubPayImpl(IPayListener* listener, engine::Component* behaviour,
               const ConfigManager::Iap& config, bool verifyWithServer = false);
  ~MStubPayImpl() override;

  void RestorePurchases() override {}

  /// The receipt the simulated store hands over for `payId`: the store plug-in's format, with a
  /// made-up signature and purchase token.
  static std::string SimulatedReceipt(const std::string& payId, int serial);

 protected:
  void Buy(const std::string& payId) override;

 private:
  engine::Routine Purchase(std::string payId);
  static bool FailedDraw();

  engine::Ref<engine::Component> behaviour_;
  bool verifyWithServer_;
  int serial_ = 0;
  std::vector<engine::RoutineHandle> purchases_;
  // Expires with this store, so a verdict arriving later is dropped once it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Zelk
