#pragma once
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The debug overlay: live monsters, experience points on the map, frames per second of the game
/// clock, the scheduler's summary, the long clock text and a pause toggle for the game clock.
/// Part of the HUD's layout; the HUD shows it only in development builds (`--debug`), and no
/// code opens it by name.
class GameInfoView : public BaseView {
 public:
  /// Seconds of engine time between refreshes of the frame rate and the scheduler summary.
  static constexpr double kSlowRefresh = 0.5;
  /// Looks of the pause toggle: while the clock runs it offers to pause ("暂停", red); while
  /// paused it offers to go on ("继续", green).
  static constexpr engine::Color kPausedColor{0.3f, 1, 0.3f, 1};
  static constexpr engine::Color kRunningColor{1, 0.3f, 0.3f, 1};

  engine::Ref<engine::Text> Txt_monsterCont;
  engine::Ref<engine::Text> Txt_expPointCount;
  engine::Ref<engine::Text> Txt_FPS;
  engine::Ref<engine::Text> Txt_time;
  engine::Ref<engine::Text> Txt_ActiveString;
  engine::Ref<engine::Button> Btn_Pause;
  /// Engine time of the last refresh of the slow texts.
  double time = 0;

  /// Base step, then the pause toggle.
  void Awake() override;
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Counters and the long clock every frame; frame rate and scheduler summary every 0.5 s.
  void Update() override;

  /// "FPS " + 1 / `gameDelta` with one decimal; a zero delta (paused clock) reads "FPS ∞".
  static std::string FpsText(float gameDelta);

 private:
  void TogglePause();
  /// Colours and labels the toggle for the clock's state when that changed.
  void ShowClockState(bool running);

  /// The state the toggle shows: 0 running, 1 paused, -1 not yet shown.
  int shownState_ = -1;
};

}  // namespace dispeller
