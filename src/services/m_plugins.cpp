#include "services/m_plugins.h"

#include "platform/sdk/social_sdk.h"
#include "services/m_debug.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {

void MFBPlugin::OnInit(MSDKBehaviour* behaviour) {
  if (!behaviour) return;
  // The answers come in later frames; the component may be gone by then.
  auto owner = behaviour->RefAs<MSDKBehaviour>();
  platform::SocialSdk::Instance().Init([owner] {
    platform::SocialSdk::Instance().FetchDeferredAppLink(
        [owner](const platform::SocialSdk::AppLinkData& data) {
          MSDKBehaviour* sdk = owner.get();
          if (!sdk || !sdk->EventMgr) return;
          MDebug::Log("deeplink:", data.targetUrl.empty() ? "(none)" : data.targetUrl);
          sdk->EventMgr->TrackDeeplink();
        });
  });
}

}  // namespace Zelk
