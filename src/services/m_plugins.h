#pragma once
#include "services/m_sdk_behaviour.h"

namespace Zelk {

/// Starts the social SDK and, once it is ready, asks for the deferred app link; its answer,
/// whatever it holds, is tracked as "deeplink".
class MFBPlugin : public MPlugin {
 public:
  void OnInit(MSDKBehaviour* behaviour) override;
};

/// An add-on that does nothing.
class MTaichiPlugin : public MPlugin {
 public:
  void OnInit(MSDKBehaviour*) override {}
};

}  // namespace Zelk
