/*
 * Imitates an ad SDK inside the process, answering through per-format callbacks before the call
 * returns. Full-screen units go from Load into loaded_, and Show takes them out and opens a
 * TestAdvertView, which reports back through OnAdvertCompleted and OnAdvertClosed. Banner and MRec
 * units skip that path and live in views_ as visibility flags. Initialize must come before loads
 * can succeed, and settings_ is read at each call.
 */
#include "platform/sdk/ad_mediation.h"

#include "platform/engine/log.h"
#include "platform/sdk/test_advert_view.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::MRec:
      return "MREC";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new format is not handled.
  return "UNKNOWN";
}

namespace {
// Returns a reference to the pointer itself, so Reset can put a new object in its place.
AdMediation*& Current() {
  static AdMediation* instance = new AdMediation();
  return instance;
}
bool FullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}
}  // namespace

AdMediation& AdMediation::Instance() { return *Current(); }

void AdMediation::Reset() {
  // References obtained earlier from Instance dangle after this, so callers must fetch the
  // instance again.
  delete Current();
  Current() = new AdMediation();
}

void AdMediation::Initialize(const std::string& sdkKey, const std::string& userId,
                             std::function<void()> onInitialized) {
  if (sdkKey.empty()) {
    engine::Log::Error("广告SDK初始化失败：没有SDK key");
    return;
  }
  sdkKey_ = sdkKey;
  userId_ = userId;
  // Set before the callback runs, so onInitialized can already call Load. An empty key returns
  // earlier and never runs the callback.
  initialized_ = true;
  engine::Log::Info("广告SDK已初始化 userId:" + userId);
  if (onInitialized) onInitialized();
}

void AdMediation::SetCallbacks(AdFormat format, AdFormatCallbacks callbacks) {
  // Replaces the whole set for the format: a callback left empty in the new set is dropped, not
  // kept from the old one.
  callbacks_[format] = std::move(callbacks);
}

void AdMediation::Load(AdFormat format, const std::string& unit) {
  AdFormatCallbacks& cb = Callbacks(format);
  auto fail = [&](const std::string& error) {
    if (cb.onLoadFailed) cb.onLoadFailed(unit, error);
  };
  if (!FullScreen(format)) return fail("Banner and MRec views load when created");
  if (!initialized_) return fail("SDK not initialized");
  if (unit.empty()) return fail("Empty ad unit id");
  if (!settings_.fill) return fail("No fill");
  // Recorded before onLoaded, so that callback may call Show at once. Being a set, it holds a unit
  // once: two loads still allow one show.
  loaded_.insert(unit);
  if (cb.onLoaded) cb.onLoaded(unit);
}

void AdMediation::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  AdFormatCallbacks& cb = Callbacks(format);
  AdMediationInfo info{.adUnitId = unit,
                       .format = AdFormatName(format),
                       .networkPlacement = unit,
                       .placement = placement,
                       .revenue = settings_.revenuePerImpression};
  auto fail = [&](const std::string& error) {
    if (cb.onDisplayFailed) cb.onDisplayFailed(unit, error, info);
  };
  if (!FullScreen(format)) return fail("Not a full-screen format");
  // This refusal and the ones around it leave loaded_ untouched, so a unit refused because another
  // advert is open can be shown later without a new load.
  if (showing_) return fail("Another ad is showing");
  if (!IsReady(unit)) return fail("Ad not ready");
  // A shown (or failed) advert is used up; the caller loads the next one.
  loaded_.erase(unit);
  if (settings_.failShow) return fail("Display failed (test setting)");
  // Stays set until OnAdvertClosed, so a Show made from onDisplayed or onRevenuePaid is refused.
  showing_ = true;
  float seconds =
      format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  TestAdvertView::Open(format, unit, info, seconds, settings_.autoClose);
  if (cb.onDisplayed) cb.onDisplayed(unit, info);
  if (cb.onRevenuePaid) cb.onRevenuePaid(unit, info);
}

void AdMediation::OnAdvertCompleted(AdFormat format, const std::string& unit,
                                    const AdMediationInfo& info) {
  AdFormatCallbacks& cb = Callbacks(format);
  if (format == AdFormat::Rewarded && cb.onRewardReceived) cb.onRewardReceived(unit, info);
}

void AdMediation::OnAdvertClosed(AdFormat format, const std::string& unit,
                                 const AdMediationInfo& info) {
  // Cleared before onHidden, so that callback can show the next loaded unit straight away.
  showing_ = false;
  AdFormatCallbacks& cb = Callbacks(format);
  if (cb.onHidden) cb.onHidden(unit, info);
}

void AdMediation::CreateView(AdFormat format, const std::string& unit) {
  if (FullScreen(format) || unit.empty()) {
    engine::Log::Error(std::string("广告视图无法创建: ") + AdFormatName(format) + " " + unit);
    return;
  }
  // Registered before the fill check: a view whose load failed still counts as created and can be
  // shown. Creating an existing unit again hides it.
  views_[unit] = false;
  AdFormatCallbacks& cb = Callbacks(format);
  if (!initialized_ || !settings_.fill) {
    if (cb.onLoadFailed) cb.onLoadFailed(unit, initialized_ ? "No fill" : "SDK not initialized");
    return;
  }
  if (cb.onLoaded) cb.onLoaded(unit);
}

void AdMediation::ShowView(AdFormat format, const std::string& unit) {
  auto it = views_.find(unit);
  if (it == views_.end()) {
    engine::Log::Error(std::string("广告视图未创建: ") + AdFormatName(format) + " " + unit);
    return;
  }
  it->second = true;
}

void AdMediation::HideView(AdFormat, const std::string& unit) {
  auto it = views_.find(unit);
  if (it != views_.end()) it->second = false;
}

bool AdMediation::ViewVisible(const std::string& unit) const {
  auto it = views_.find(unit);
  // Looks up with find, so asking about an unknown unit gives false and adds no entry.
  return it != views_.end() && it->second;
}

void AdMediation::ShowMediationDebugger() {
  debuggerShown_ = true;
  engine::Log::Info("广告中介调试器：测试广告网络，" + std::to_string(loaded_.size()) +
                    " 个广告已加载");
}

}  // namespace platform
