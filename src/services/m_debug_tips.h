#pragma once
#include <string>

#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace Zelk {

/// The tip overlay every player sees: one short text at a time that hides itself after a while.
class MDebugTips {
 public:
  static constexpr const char* kResource = "TipsCanvas";

  /// Creates the overlay "TipsManager" from its resource, kept across scene changes and hidden.
  /// A missing or unusable resource is logged; tips then only reach the log.
  explicit MDebugTips(engine::Component* behaviour);

  /// Shows `content` for `durationTime` seconds of engine time; a new tip replaces the shown one
  /// and restarts the timer.
  void ShowTips(const std::string& content, float durationTime);

  engine::Ref<engine::GameObject> tipsManager;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::Text> tipText;
  engine::Ref<engine::CanvasGroup> cgTips;
  engine::Ref<engine::Component> behaviour;
  bool isShow = false;
  engine::RoutineHandle DelayedIE;

 private:
  engine::Routine HideAfter(float seconds);
  void Hide();
};

}  // namespace Zelk
