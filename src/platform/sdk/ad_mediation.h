#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

namespace platform {

/// The ad formats the mediation stand-in serves.
enum class AdFormat { Interstitial, Rewarded, Banner, MRec };
const char* AdFormatName(AdFormat format);

/// What the mediation layer reports about a shown advert. Revenue is in US dollars.
struct AdMediationInfo {
  std::string adUnitId;
  std::string format;
  std::string networkName = "TestNetwork";
  std::string networkPlacement;
  std::string placement;
  double revenue = 0;
};

/// Notifications of one format. Every callback is optional; all run on the main thread.
struct AdFormatCallbacks {
  std::function<void(const std::string& unit)> onLoaded;
  std::function<void(const std::string& unit, const std::string& error)> onLoadFailed;
  std::function<void(const std::string& unit, const AdMediationInfo&)> onDisplayed;
  std::function<void(const std::string& unit, const std::string& error, const AdMediationInfo&)>
      onDisplayFailed;
  std::function<void(const std::string& unit, const AdMediationInfo&)> onClicked;
  std::function<void(const std::string& unit, const AdMediationInfo&)> onRevenuePaid;
  std::function<void(const std::string& unit, const AdMediationInfo&)> onHidden;
  /// Rewarded only: the advert was watched to the end.
  std::function<void(const std::string& unit, const AdMediationInfo&)> onRewardReceived;
};

/// Our stand-in for the outside ad mediation SDK: initialisation with a key and a user id,
/// loading and readiness per ad unit, showing interstitial and rewarded adverts, banner and
/// medium-rectangle views, and a mediation debugger. A shown advert is the full-screen test
/// advert (`TestAdvertView`): a countdown and a close button; a rewarded one pays only once its
/// countdown has run out. With `autoClose` (headless runs and tests) it closes itself when the
/// countdown ends, so it completes on a fixed schedule of engine time.
///
/// Loads answer at once (this stand-in has no network). Whether they fill and whether shows
/// fail are settings, so tests can drive the failure paths.
class AdMediation {
 public:
  struct Settings {
    /// Loads of interstitial and rewarded units succeed; otherwise they fail with "No fill".
    bool fill = true;
    /// Shows of a loaded advert fail with "Display failed (test setting)".
    bool failShow = false;
    /// The advert closes itself when its countdown ends (no window to click in).
    bool autoClose = true;
    /// Countdown lengths in engine seconds.
    float interstitialSeconds = 3;
    float rewardedSeconds = 5;
    /// Revenue reported per impression, US dollars.
    double revenuePerImpression = 0.001;
  };

  static AdMediation& Instance();
  /// Forgets everything (units, views, callbacks, settings); for tests.
  static void Reset();

  Settings& settings() { return settings_; }

  /// Starts the SDK with the key; `userId` may be empty. `onInitialized` runs once it is ready
  /// (at once: the stand-in has nothing to wait for). An empty key is refused with an error line.
  void Initialize(const std::string& sdkKey, const std::string& userId,
                  std::function<void()> onInitialized);
  bool IsInitialized() const { return initialized_; }
  const std::string& UserId() const { return userId_; }
  /// Privacy flags, kept as given.
  void SetAgeRestrictedUser(bool value) { ageRestricted_ = value; }
  void SetDoNotSell(bool value) { doNotSell_ = value; }
  bool AgeRestrictedUser() const { return ageRestricted_; }
  bool DoNotSell() const { return doNotSell_; }

  void SetCallbacks(AdFormat format, AdFormatCallbacks callbacks);

  /// Loads an interstitial or rewarded unit; the answer comes through the format's callbacks.
  void Load(AdFormat format, const std::string& unit);
  bool IsReady(const std::string& unit) const { return loaded_.count(unit) > 0; }
  /// Shows a loaded interstitial or rewarded unit. A unit not loaded (or `failShow`) reports
  /// `onDisplayFailed`; otherwise the test advert opens and `onDisplayed` follows.
  void Show(AdFormat format, const std::string& unit, const std::string& placement = {});
  /// True while a full-screen advert is open.
  bool IsShowing() const { return showing_; }

  /// Banner and medium rectangle: views without content. Creating one loads it (`onLoaded`);
  /// it stays hidden until shown.
  void CreateView(AdFormat format, const std::string& unit);
  void ShowView(AdFormat format, const std::string& unit);
  void HideView(AdFormat format, const std::string& unit);
  bool ViewCreated(const std::string& unit) const { return views_.count(unit) > 0; }
  bool ViewVisible(const std::string& unit) const;

  void ShowMediationDebugger();
  bool DebuggerShown() const { return debuggerShown_; }

  /// Called by the test advert: the countdown ran out (the reward for a rewarded advert).
  void OnAdvertCompleted(AdFormat format, const std::string& unit, const AdMediationInfo& info);
  /// Called by the test advert when it closes; the advert paid already if it completed.
  void OnAdvertClosed(AdFormat format, const std::string& unit, const AdMediationInfo& info);

 private:
  AdFormatCallbacks& Callbacks(AdFormat format) { return callbacks_[format]; }

  Settings settings_;
  bool initialized_ = false;
  std::string sdkKey_;
  std::string userId_;
  bool ageRestricted_ = false;
  bool doNotSell_ = false;
  bool showing_ = false;
  bool debuggerShown_ = false;
  std::map<AdFormat, AdFormatCallbacks> callbacks_;
  std::set<std::string> loaded_;
  std::map<std::string, bool> views_;  // unit → visible
};

}  // namespace platform
