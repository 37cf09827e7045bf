#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/game_controllers.h"
#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/backend/sdl/sdl_render_device.h"

namespace engine {

/// The window backend: a resizable window showing the logical 1080×1920 screen letterboxed,
/// the SDL_mixer audio device (silent when no sound device opens), mouse, touch and keys.
class SdlBackend : public Backend {
 public:
  static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string& error);
  ~SdlBackend() override;

  RenderDevice& renderer() override { return *device_; }
  AudioDevice& audio() override { return *audio_; }
  bool PumpEvents() override;
  void Present(const DrawList& list, bool needPixels) override;
  bool HasFocus() const override { return hasFocus_; }
  bool IsMinimized() const override { return minimized_; }
  void ToggleFullscreen() override;
  bool IsFullscreen() const override;
  bool WindowedSize(int& width, int& height) const override;
  bool IsHeadless() const override { return false; }
  int LastGeometryCalls() const override { return device_->LastGeometryCalls(); }

 private:
  // Quits the video subsystem after every member that needs it is gone.
  struct VideoSubsystem {
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  };

  SdlBackend() = default;
  void HandleEvent(const SDL_Event& event);
  // Window pixels to logical pixels with origin bottom left.
  Vector2 ToLogical(float windowX, float windowY) const;
  // Releases every held pointer, so nothing stays pressed while the window is away.
  void ReleasePointers();

  std::unique_ptr<VideoSubsystem> video_;
  SdlPtr<SDL_Window> window_;
  std::unique_ptr<SdlRenderDevice> device_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<GameControllers> controllers_;
  bool quit_ = false;
  bool hasFocus_ = true;
  bool minimized_ = false;
  bool mouseDown_ = false;
  Vector2 mousePosition_;
  // SDL finger ids to the pointer ids 1, 2, ... handed to Input; the position of each.
  std::map<SDL_FingerID, std::pair<int, Vector2>> fingers_;
};

}  // namespace engine
