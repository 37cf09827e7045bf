#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/event_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"

namespace Zelk {

/// The in-game log viewer: the most recent log lines (LogHistory), errors in red, scrolled by
/// dragging the list or with the page buttons, closed with its close button. Its object is
/// named "Reporter".
class Reporter : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler {
 public:
  static constexpr const char* kResource = "ZelkFramework/Reporter";
  static constexpr const char* kObjectName = "Reporter";
  /// Lines shown at once.
  static constexpr int kRows = 28;

  /// Binds the children of the resource ("Lines", "Title", "Btn_Close", "Btn_Up", "Btn_Down")
  /// and builds the rows. False, with an error line, when one is missing.
  bool Init();
  /// Shows the newest lines; `onClose` runs once when the player closes the viewer.
  void Show(std::function<void()> onClose);
  void Close();
  bool IsShown() const;
  /// Moves the view `lines` towards older (positive) or newer (negative) lines.
  void Scroll(int lines);
  /// Lines between the newest one and the bottom row (0: following the log).
  int scrollOffset() const { return scrollOffset_; }

  void Update() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  void Refresh();

  std::vector<engine::Ref<engine::Text>> rows_;
  engine::Ref<engine::Text> title_;
  std::function<void()> onClose_;
  int scrollOffset_ = 0;
  float dragCarry_ = 0;
  size_t shownVersion_ = static_cast<size_t>(-1);
  bool bound_ = false;
};

}  // namespace Zelk
