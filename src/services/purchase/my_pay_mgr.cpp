/*
 * Logs a verified purchase through the base manager first, then adds two error-level lines of its
 * own.
 */
#include "services/purchase/my_pay_mgr.h"

#include "services/m_debug.h"

namespace Zelk {

void MyPayMgr::onVerifySuccess(const std::string& payId, const std::string& payUserId) {
  MPayMgr::onVerifySuccess(payId, payUserId);
  MDebug::LogError("消耗品购买成功");
  SetProductSuccess(payId);
}

void MyPayMgr::SetProductSuccess(const std::string& payId) {
  MDebug::LogError("SetProductSuccess", payId);
}

}  // namespace Zelk
