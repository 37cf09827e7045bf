#pragma once
#include <memory>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/render_device.h"

namespace engine {

struct BackendOptions {
  /// No window and no audio device: drawing goes to an off-screen 1080×1920 surface.
  bool headless = false;
  /// Window size in screen pixels (portrait by default); ignored headless.
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  /// The font every text label uses (covers Latin and Chinese).
  std::string fontPath;
};

/// What the app gets from a platform backend: a render device, an audio device and the window's
/// events. The SDL backend serves windows; headless it renders with the same code off-screen and
/// uses a silent audio device that still knows each clip's length.
class Backend {
 public:
  virtual ~Backend() = default;

  /// Creates the backend; null with `error` filled when it cannot start (no video driver, no
  /// font). A window backend whose hardware renderer fails falls back to the software one.
  static std::unique_ptr<Backend> Create(const BackendOptions& options, std::string& error);

  virtual RenderDevice& renderer() = 0;
  virtual AudioDevice& audio() = 0;

  /// Moves window, mouse, touch and key events into engine::Input (mouse as finger 0, positions
  /// converted to logical pixels with origin bottom left). False once the window was asked to
  /// close (the application quit). Headless: nothing to pump, always true.
  virtual bool PumpEvents() = 0;
  /// Draws the frame. Headless skips rasterising unless `needPixels` (a screenshot is due).
  virtual void Present(const DrawList& list, bool needPixels) = 0;
  /// Whether the window has input focus (always true headless).
  virtual bool HasFocus() const = 0;
  /// Whether the window is minimised or hidden (never headless).
  virtual bool IsMinimized() const = 0;
  /// Switches the window between fullscreen and windowed.
  virtual void ToggleFullscreen() = 0;
  virtual bool IsFullscreen() const = 0;
  /// The window's size in screen pixels while it is windowed; false when fullscreen or headless.
  virtual bool WindowedSize(int& width, int& height) const = 0;
  virtual bool IsHeadless() const = 0;
  /// Number of geometry submissions the last Present made (one per DrawBatch).
  virtual int LastGeometryCalls() const = 0;
};

}  // namespace engine
