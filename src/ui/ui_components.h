#pragma once

namespace dispeller {

/// Registers every view class with the component registry under its class name ("MainView",
/// "ChapterView", "MapView", "MoveControllView", "GamingView", "PauseMenuView", "GameInfoView",
/// "ChapterEndView") and the gesture "CustomGesture", with the fields that layouts bind. Call once
/// at start-up, after the engine's own components.
void RegisterUiComponents();

}  // namespace dispeller
