/*
 * Answers with the stored advertising id and asks the platform for one when none is stored. ADID
 * does not wait: the call that triggers the request returns empty, and a later call sees the id
 * once the main thread has stored it.
 */
#include "services/get_adid.h"

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/prefs/prefs.h"
#include "services/m_debug.h"

namespace Zelk {
namespace {
GetADID::Source& TheSource() {
  static GetADID::Source source;
  return source;
}
}  // namespace

void GetADID::SetSource(Source source) { TheSource() = std::move(source); }

std::string GetADID::ADID() {
  std::string id = platform::Prefs::Instance().GetString(kKey);
  if (id.empty()) GetAdID();
  return id;
}

void GetADID::GetAdID() {
  const Source& source = TheSource();
  if (!source) {
    MDebug::Log("GetADID: this platform has no advertising id");
    return;
  }
  source([](const std::string& id, bool trackingEnabled) {
    // The task copies the id, because the reference may not outlive the answer call.
    platform::MainThreadDispatcher::Instance().Enqueue([id, trackingEnabled] {
      if (!trackingEnabled || id.empty()) return;
      platform::Prefs& prefs = platform::Prefs::Instance();
      prefs.SetString(kKey, id);
      prefs.Save();
    });
  });
}

}  // namespace Zelk
