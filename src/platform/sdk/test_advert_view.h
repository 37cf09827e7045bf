#pragma once
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "platform/sdk/ad_mediation.h"

namespace platform {

/// The full-screen test advert of the mediation stand-in (layout "UI/TestAdvertView", drawn above
/// every view). It counts down in engine time, so it runs while the game clock is paused. When
/// the countdown ends the advert is complete (a rewarded one pays then); the close button closes
/// it at any time, and closing before the end forfeits the reward.
class TestAdvertView : public engine::Component {
 public:
  static constexpr const char* kLayout = "UI/TestAdvertView";

  engine::Ref<engine::Text> Txt_Title;
  engine::Ref<engine::Text> Txt_Countdown;
  engine::Ref<engine::Button> Btn_Close;

  /// Opens the advert for a unit. Falls back to an invisible advert on the same schedule, with
  /// an error line, when the layout cannot be loaded.
  static TestAdvertView* Open(AdFormat format, const std::string& unit, const AdMediationInfo& info,
                              float seconds, bool autoClose);
  /// Registers the component type for layouts; safe to call more than once.
  static void Register();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  /// Closes the advert (the close button's action; also Enter, Esc and a controller's A or B,
  /// so a player without a pointer can close it).
  void CloseAdvert();
  /// Whether an advert is on screen now; the menus below take no keys meanwhile.
  static bool IsShowing();

  float remaining() const { return remaining_; }
  bool completed() const { return completed_; }

 private:
  void RefreshTexts();
  void StopCounting();

  AdFormat format_ = AdFormat::Interstitial;
  std::string unit_;
  AdMediationInfo info_;
  float remaining_ = 0;
  bool autoClose_ = true;
  bool completed_ = false;
  bool closed_ = false;
  bool counted_ = false;
};

}  // namespace platform
