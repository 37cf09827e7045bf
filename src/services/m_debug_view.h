#pragma once
#include <any>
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

class MSDKBehaviour;
class Reporter;

enum class DebugMenuType { Text = 0, Button = 1, Switch = 2 };

/// One entry of the debug menu. A switch keeps a bool in Value.
struct DebugMenu {
  std::string Text;
  std::any Value;
  DebugMenuType Type = DebugMenuType::Text;
  std::function<void(DebugMenu&)> OnClick;
  std::string ID;

  /// What the entry's button shows: the text, and for a switch ":" and "True"/"False".
  std::string Label() const;
};

/// The debug menu of test devices: a floating button, which the player may drag anywhere, that
/// opens a panel with one button per registered entry, built at the first click; and the log
/// viewer its "日志开关" entry opens.
class MDebugView : public engine::Component, public engine::IBeginDragHandler,
                   public engine::IDragHandler {
 public:
  static constexpr const char* kResource = "MDebugViewCanvas";
  /// The object that holds the log viewer across scene changes.
  static constexpr const char* kReporterHolder = "Sacrificial Lamb";

  engine::Ref<Reporter> reporter;
  engine::Ref<engine::Text> _biName;
  engine::Ref<engine::Button> _BtnDebug;
  engine::Ref<engine::GameObject> _Content;
  engine::Ref<engine::GameObject> _BtnTemplate;
  engine::Ref<engine::GameObject> _Mask;
  bool isInitialAllDebugButton = false;
  /// From the pointer to the button's position while it is dragged.
  engine::Vector3 dir;

  /// Binds the children of the menu resource, registers the view's own entries and hides the
  /// panel. False, with an error line, when the resource lacks a named child.
  bool Init(MSDKBehaviour* sdk);
  /// The floating button: builds the buttons once, then shows or hides the panel.
  void OnDebugClick();
  /// Opens the log viewer (set up on first use) with the cover shown until it is closed.
  void OpenLogViewer();

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  void BuildButtons();
  /// Adopts a kept "Reporter" object as the log viewer, or creates one from its resource, under
  /// the holder; hidden. False when neither works (logged).
  bool SetUpReporter();
  bool PressedOnButton(const engine::PointerEventData& e) const;
  bool PointerInView(engine::Vector2 screenPoint, engine::Vector2& local) const;
  bool dragging_ = false;
  MSDKBehaviour* sdk_ = nullptr;
};

}  // namespace Zelk
