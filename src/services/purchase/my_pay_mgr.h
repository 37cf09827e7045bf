#pragma once
#include <string>

#include "services/purchase/m_pay_mgr.h"

namespace Zelk {

/// The game's purchase manager: a verified purchase is logged and grants nothing.
class MyPayMgr : public MPayMgr {
 public:
  void onVerifySuccess(const std::string& payId, const std::string& payUserId) override;
  /// Logs "SetProductSuccess" and the id.
  void SetProductSuccess(const std::string& payId);

  int GetDiamondNumByProductId(const std::string&) const { return 0; }
  double GetPayNumByProductId(const std::string&) const { return 0.0; }
  double GetNumByProductId(const std::string&) const { return 0.0; }
};

}  // namespace Zelk
