#pragma once
#include <SDL.h>

#include <map>

namespace engine {

/// Gamepads through SDL's game-controller interface. Each connected controller is opened; its
/// buttons become keys named "Pad " + button ("Pad A", "Pad DPadUp", ...) and its sticks and
/// triggers axes ("LeftX", "LeftY", ...) in engine::Input, so a controller feeds the same key
/// dispatch and the same steering as the keyboard. Connections and removals are reported too.
class GameControllers {
 public:
  /// Starts SDL's game-controller subsystem; without it (no driver) the game runs without pads.
  GameControllers();
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  /// Takes the controller events; false for any other event.
  bool HandleEvent(const SDL_Event& event);

 private:
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace engine
