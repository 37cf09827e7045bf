#pragma once
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/headless/silent_audio_device.h"
#include "platform/backend/sdl/sdl_render_device.h"

namespace engine {

/// No window, no video driver and no sound device: the SDL software renderer draws into an
/// off-screen surface, and only for frames whose pixels are wanted.
class HeadlessBackend : public Backend {
 public:
  static std::unique_ptr<HeadlessBackend> Create(const BackendOptions& options,
                                                 std::string& error);
  ~HeadlessBackend() override;

  RenderDevice& renderer() override { return *device_; }
  AudioDevice& audio() override { return audio_; }
  bool PumpEvents() override { return true; }
  void Present(const DrawList& list, bool needPixels) override;
  bool HasFocus() const override { return true; }
  bool IsMinimized() const override { return false; }
  void ToggleFullscreen() override {}
  bool IsFullscreen() const override { return false; }
  bool WindowedSize(int&, int&) const override { return false; }
  bool IsHeadless() const override { return true; }
  int LastGeometryCalls() const override { return device_->LastGeometryCalls(); }

 private:
  HeadlessBackend() = default;

  std::unique_ptr<SdlRenderDevice> device_;
  SilentAudioDevice audio_;
};

}  // namespace engine
