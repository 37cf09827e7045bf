/*
 * Opens the window, renderer, sound and controllers, then turns SDL events into engine input and
 * shows finished frames. A missing window or renderer ends start-up with an error, while missing
 * sound is replaced by a silent device. PumpEvents drains the SDL queue through HandleEvent, which
 * keeps the window flags and pushes pointers and keys to Input. Pressed mouse and finger positions
 * are remembered, so that ReleasePointers can end them when the window loses focus.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/silent_audio_device.h"
#include "platform/backend/sdl/foreign_allocations.h"
#include "platform/backend/sdl/mixer_audio_device.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace engine {

std::unique_ptr<Backend> Backend::Create(const BackendOptions& options, std::string& error) {
  if (options.headless) return HeadlessBackend::Create(options, error);
  return SdlBackend::Create(options, error);
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string& error) {
  // Read when textures are made: smooth scaling of the letterboxed screen and its pictures.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Lives until Create returns, so the scope spans every start-up step below.
  [[maybe_unused]] ForeignAllocationScope systemLibrariesStarting;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("Cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  backend->video_ = std::make_unique<VideoSubsystem>();

  Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A width or height of zero or less becomes 1.
  backend->window_.reset(SDL_CreateWindow("Dispeller", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(1, options.windowWidth),
                                          std::max(1, options.windowHeight), flags));
  if (!backend->window_) {
    error = std::string("Cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Window* window = backend->window_.get();
  SdlPtr<SDL_Renderer> renderer(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) {
    // Kept now because the second attempt may replace SDL's error text.
    std::string why = SDL_GetError();
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
      error = std::string("Cannot make a renderer: ") + SDL_GetError();
      return nullptr;
    }
    Log::Info("No hardware renderer (" + why + "); drawing with the software renderer");
  }
  // ToLogical depends on this: SDL maps window pixels to screen units through the renderer's
  // logical size.
  SDL_RenderSetLogicalSize(renderer.get(), Screen::width, Screen::height);
  backend->device_ = SdlRenderDevice::Create(std::move(renderer), options.fontPath, error);
  if (!backend->device_) return nullptr;

  std::string audioError;
  // Either branch sets audio_, so a backend that Create returns has an audio device.
  if (auto mixer = MixerAudioDevice::Create(audioError)) {
    backend->audio_ = std::move(mixer);
  } else {
    Log::Error("No audio device (" + audioError + "); playing without sound");
    backend->audio_ = std::make_unique<SilentAudioDevice>();
  }
  backend->controllers_ = std::make_unique<GameControllers>();
  return backend;
}

// The comparison leaves a device alone that was installed in place of this one. This body runs
// before the members are destroyed, so the pointers are still valid.
SdlBackend::~SdlBackend() {
  // The devices die with the backend; leave no dangling global behind.
  if (GetRenderDevice() == device_.get()) SetRenderDevice(nullptr);
  if (GetAudioDevice() == audio_.get()) SetAudioDevice(nullptr);
}

// SDL counts y down from the top and the engine counts it up from the bottom, hence the flip: on a
// screen 600 high, y 100 becomes 500. The result is not clamped to the screen.
Vector2 SdlBackend::ToLogical(float windowX, float windowY) const {
  float x = 0, y = 0;
  SDL_RenderWindowToLogical(device_->WindowRenderer(), static_cast<int>(std::lround(windowX)),
                            static_cast<int>(std::lround(windowY)), &x, &y);
  return {x, static_cast<float>(Screen::height) - y};
}

// Ends each held pointer at its last known position. The real release may still arrive later; it
// is then ignored, because the mouse is no longer marked down and the finger is no longer in the
// map.
void SdlBackend::ReleasePointers() {
  if (mouseDown_) Input::PushPointer({PointerAction::Up, 0, mousePosition_});
  mouseDown_ = false;
  for (auto& [sdlId, finger] : fingers_)
    Input::PushPointer({PointerAction::Up, finger.first, finger.second});
  fingers_.clear();
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  // Controllers see the event first, and one they take goes no further.
  if (controllers_ && controllers_->HandleEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        hasFocus_ = false;
        // Once focus is gone the releases may never reach this window, so held pointers are ended
        // here.
        ReleasePointers();
        Input::Reset();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        hasFocus_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                 e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        minimized_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        minimized_ = false;
      }
      break;
    // The mouse is finger 0. SDL also reports touches as mouse events and the mouse as touch
    // events; those copies are skipped so one finger is not counted twice.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      mousePosition_ = ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::PushPointer({PointerAction::Down, 0, mousePosition_});
      break;
    case SDL_MOUSEMOTION:
      // Movement without the button held is dropped, so a mouse Move is pushed only between a Down
      // and its Up.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mousePosition_ = ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::PushPointer({PointerAction::Move, 0, mousePosition_});
      break;
    case SDL_MOUSEBUTTONUP:
      // A release is skipped when its press was not pushed or ReleasePointers has already ended
      // it.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        break;
      mouseDown_ = false;
      mousePosition_ = ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::PushPointer({PointerAction::Up, 0, mousePosition_});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int w = 0, h = 0;
      // SDL gives touch positions as fractions of the window, so they are scaled to pixels first:
      // 0.5 in a window 800 wide is 400.
      SDL_GetWindowSize(window_.get(), &w, &h);
      Vector2 position = ToLogical(e.tfinger.x * static_cast<float>(w),
                                   e.tfinger.y * static_cast<float>(h));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;  // already down
        // The smallest pointer id not held by another finger.
        int id = 1;
        // With ids 1 and 3 held, the search stops at 2. It starts at 1 because 0 belongs to the
        // mouse.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second.first == id; }))
          ++id;
        fingers_[e.tfinger.fingerId] = {id, position};
        Input::PushPointer({PointerAction::Down, id, position});
      } else if (it != fingers_.end()) {
        // Stored even for a move, so that ReleasePointers can lift the finger where it was last
        // seen. A finger missing from the map does not get here.
        it->second.second = position;
        bool up = e.type == SDL_FINGERUP;
        Input::PushPointer({up ? PointerAction::Up : PointerAction::Move, it->second.first,
                            position});
        // Erased after the push, which still reads the pointer id through this iterator.
        if (up) fingers_.erase(it);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key gives a single press.
      if (e.type == SDL_KEYDOWN && e.key.repeat) break;
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      // SDL returns an empty name for a key it cannot name; such keys are not reported.
      if (name && *name) Input::PushKey(name, e.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

// Empties the queue even after a quit event, then returns false once quitting was asked for.
bool SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !quit_;
}

void SdlBackend::Present(const DrawList& list, bool) {
  // Screenshots draw the kept frame again off-screen, so the window always just shows it.
  device_->Submit(list);
  device_->PresentWindow();
}

bool SdlBackend::IsFullscreen() const {
  // The desktop fullscreen flag includes this bit, so one test covers both fullscreen modes.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlBackend::WindowedSize(int& width, int& height) const {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // In these states the size is not the one the user gave the normal window, so the outputs stay
  // untouched.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return false;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return width > 0 && height > 0;
}

void SdlBackend::ToggleFullscreen() {
  // A flag of 0 returns to a normal window. A failed switch is only logged.
  if (SDL_SetWindowFullscreen(window_.get(), IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Error(std::string("Cannot switch fullscreen: ") + SDL_GetError());
}

}  // namespace engine
