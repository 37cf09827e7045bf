/*
 * Turns SDL game controller events into named key and axis input. HandleEvent sends device events
 * to Open and Close, which keep the open controllers in a map by joystick instance id, and pushes
 * button and axis events into Input. The pushed names carry no controller id, so all open
 * controllers feed the same inputs.
 */
#include "platform/backend/sdl/game_controllers.h"

#include <string>

#include "platform/engine/input.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

// Null for a button without a name here; HandleEvent then pushes nothing but still reports the
// event as handled.
const char* ButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_X:
      return "X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "DPadRight";
    default:
      return nullptr;
  }
}

// Vertical axes are flipped so that up is positive, as on the screen.
void PushAxis(Uint8 axis, Sint16 raw) {
  // Scales SDL's signed 16-bit range, so 32767 becomes 1 and 16384 about 0.5.
  const float value = static_cast<float>(raw) / 32767.0f;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      Input::PushAxis("LeftX", value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL reports up as negative, so a raw -32767 is pushed as 1.
      Input::PushAxis("LeftY", -value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      Input::PushAxis("RightX", value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      Input::PushAxis("RightY", -value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      Input::PushAxis("TriggerLeft", value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      Input::PushAxis("TriggerRight", value);
      break;
    default:
      break;
  }
}

}  // namespace

GameControllers::GameControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("No game controllers (") + SDL_GetError() + ")");
    return;
  }
  // Set only after a successful start, so the destructor quits the subsystem only if this object
  // started it.
  started_ = true;
  // Controllers already plugged in arrive as "device added" events as well.
}

GameControllers::~GameControllers() {
  // Controllers are closed while the subsystem is still running, before it is quit below.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open(int deviceIndex) {
  // Joysticks for which SDL has no controller mapping are left alone.
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Error(std::string("Cannot open a game controller: ") + SDL_GetError());
    return;
  }
  // A device index can shift as devices come and go. The instance id stays the same while the
  // device is connected, and removal events carry it, so it is the map's key.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL counts the opens of one device, so closing here undoes only the extra open and the stored
  // controller stays usable.
  if (open_.count(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  open_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
  Input::PushControllerEvent(true);
}

void GameControllers::Close(SDL_JoystickID id) {
  auto it = open_.find(id);
  // A removal may concern a device that Open skipped or failed to open; then no input is reset and
  // no event is pushed.
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  Log::Info("Game controller removed");
  // Nothing stays held or tilted on a controller that is gone.
  for (const char* button : kPadButtons) Input::PushKey(std::string("Pad ") + button, false);
  for (const char* axis : {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"})
    Input::PushAxis(axis, 0);
  Input::PushControllerEvent(false);
}

// True means the event was a controller event, even if nothing came of it; false leaves it to the
// caller.
bool GameControllers::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id. The
      // two must not be swapped.
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = ButtonName(e.cbutton.button))
        Input::PushKey(std::string("Pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      PushAxis(e.caxis.axis, e.caxis.value);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
