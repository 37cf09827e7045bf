#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"

namespace Zelk {

class MSDKBehaviour;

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

/// The debug menu of test devices: a floating button that opens a panel with one button per
/// registered entry, built at the first click.
class MDebugView : public engine::Component {
 public:
  static constexpr const char* kResource = "MDebugViewCanvas";

  engine::Ref<engine::Text> _biName;
  engine::Ref<engine::Button> _BtnDebug;
  engine::Ref<engine::GameObject> _Content;
  engine::Ref<engine::GameObject> _BtnTemplate;
  engine::Ref<engine::GameObject> _Mask;
  bool isInitialAllDebugButton = false;

  /// Binds the children of the menu resource, registers the view's own entries and hides the
  /// panel. False, with an error line, when the resource lacks a named child.
  bool Init(MSDKBehaviour* sdk);
  /// The floating button: builds the buttons once, then shows or hides the panel.
  void OnDebugClick();

 private:
  void BuildButtons();
  MSDKBehaviour* sdk_ = nullptr;
};

}  // namespace Zelk
