/*
 * Writes the services' log lines, cut to a maximum length, and holds the tip overlay and the debug
 * menu. Each of the two is set up at most once, guarded by a static flag that Reset clears. A tip
 * is logged before it is shown, so before Init, when there is no overlay, its text still reaches
 * the log.
 */
#include "services/m_debug.h"

#include <algorithm>
#include <memory>

#include "platform/device/device_info.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "services/config_manager.h"
#include "services/log_history.h"
#include "services/m_attribution.h"
#include "services/m_debug_tips.h"
#include "services/m_debug_view.h"
#include "services/m_error.h"
#include "services/m_sdk_behaviour.h"

namespace Zelk {

// The note is added on top of the limit. 5000 ASCII bytes become the first 4096 and "... (904 more
// bytes)"; if byte 4096 is the last of a three-byte character, the cut moves back to 4094 and the
// note says 906.
std::string MDebug::Bounded(const std::string& text) {
  if (text.size() <= kMaxLineBytes) return text;
  size_t cut = kMaxLineBytes;
  // Never split a UTF-8 sequence: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

void MDebug::Write(bool error, const std::string& text) {
  if (error) {
    engine::Log::Error(Bounded(text));
  } else {
    engine::Log::Info(Bounded(text));
  }
}

namespace {
constexpr float kTipSeconds = 2.0f;
std::unique_ptr<MDebugTips>& TheTips() {
  static std::unique_ptr<MDebugTips> tips;
  return tips;
}
engine::Ref<MDebugView>& TheView() {
  static engine::Ref<MDebugView> view;
  return view;
}
}  // namespace

void MDebug::Init(MSDKBehaviour* behaviour) {
  if (initialised_) return;
  initialised_ = true;
  // Started before the overlay is built, so lines logged while building it are in the history.
  LogHistory::Start();
  TheTips() = std::make_unique<MDebugTips>(behaviour);
}

MDebugTips* MDebug::Tips() { return TheTips().get(); }

void MDebug::ShowTip(const std::string& text) {
  Log("ShowTip:" + text);
  if (MDebugTips* tips = Tips()) tips->ShowTips(text, kTipSeconds);
}

void MDebug::ShowTip(const MError& error) {
  const std::string text = error.GetText();
  LogError("ShowTip:" + text);
  if (MDebugTips* tips = Tips()) tips->ShowTips(text, kTipSeconds);
}

std::vector<DebugMenu>& MDebug::MenuList() {
  static std::vector<DebugMenu> list;
  return list;
}

void MDebug::RegistDebugMenu(std::vector<DebugMenu> menus) {
  for (auto& menu : menus) MenuList().push_back(std::move(menu));
}

MDebugView* MDebug::View() { return TheView().get(); }

void MDebug::InitDebugMenu(MSDKBehaviour* behaviour) {
  if (menuCreated_) return;
  // Set before the resource is loaded, so a failed creation is not tried again until Reset.
  menuCreated_ = true;
  engine::GameObject* object =
      engine::Instantiate(MDebugView::kResource, behaviour ? behaviour->gameObject() : nullptr);
  if (!object) return;  // the missing resource was logged
  MDebugView* view = object->AddComponent<MDebugView>();
  // The view is kept only when its Init succeeds; otherwise View() stays empty.
  if (view->Init(behaviour)) TheView() = view->RefAs<MDebugView>();
  Log("DebugMenu created");
}

bool MDebug::IsTestDevice(const MFatId& device) {
  if (platform::DeviceInfo::Current().IsDevelopmentBuild()) return true;
  const auto& list = ConfigManager::Instance().basic.DebugADIDList;
  if (!list || list->empty()) return false;
  for (const MId& id : device.GetIdList()) {
    // Compares the text alone, whatever the kind of id, and needs an exact match including case.
    if (std::find(list->begin(), list->end(), id.ID) != list->end()) return true;
  }
  return false;
}

void MDebug::Reset() {
  LogHistory::Stop();
  TheTips().reset();
  TheView() = nullptr;
  // Menu entries are dropped too, so they must be registered again before the next menu is built.
  MenuList().clear();
  initialised_ = false;
  menuCreated_ = false;
}

}  // namespace Zelk
