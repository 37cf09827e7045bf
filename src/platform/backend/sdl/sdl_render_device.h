#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/render_target.h"
#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/backend/sdl/text_cache.h"
#include "platform/backend/sdl/text_rasterizer.h"
#include "platform/backend/sdl/texture_store.h"
#include "platform/engine/render_device.h"

namespace engine {

/// The render device of both backends. With a window renderer it draws each frame into the
/// window and, for screenshots and pixel reads, draws the last frame again into an off-screen
/// software surface of the logical size; headless it draws only into that surface. Either way
/// the pixels read back come from the same software rasteriser.
class SdlRenderDevice : public RenderDevice {
 public:
  /// Rendered texts kept before the least recently used one is destroyed.
  static constexpr size_t kTextCacheSize = 512;

  /// `windowRenderer` null: headless (the off-screen surface is made when a frame is first drawn
  /// or read; a failure then is logged and that frame is not drawn). Null with `error` when the
  /// font does not open.
  static std::unique_ptr<SdlRenderDevice> Create(SdlPtr<SDL_Renderer> windowRenderer,
                                                 const std::string& fontPath, std::string& error);
  ~SdlRenderDevice() override;

  std::shared_ptr<Sprite> LoadSprite(const std::string& file) override;
  TextTexture RenderText(const std::string& text, int fontSize, TextAlign align, int wrapWidth,
                         bool bold) override;
  Vector2 MeasureText(const std::string& text, int fontSize, bool bold) override;
  void Submit(const DrawList& list) override;
  bool SaveScreenshot(const std::string& file) override;
  Color ReadPixel(int x, int y) override;

  /// A frame whose pixels nobody needs: counts the geometry calls it would make without
  /// rasterising. The last drawn frame stays what screenshots show.
  void Skip(const DrawList& list);
  /// Shows the last submitted frame in the window (no-op headless).
  void PresentWindow();
  int LastGeometryCalls() const { return lastCalls_; }
  /// The window's renderer, null headless.
  SDL_Renderer* WindowRenderer() const { return window_ ? window_->renderer() : nullptr; }

 private:
  SdlRenderDevice() = default;
  RenderTarget* Offscreen();
  // Brings the off-screen surface up to the last submitted frame; false when there is none.
  bool EnsurePixels();
  // Destroys the text textures pushed out of the cache a frame ago. A texture leaves the cache
  // while a draw list that uses it may still be built or kept for a screenshot, so it lives
  // until the next frame starts.
  void BeginFrame();
  void DestroyTexture(TextureId id);

  TextureStore store_;  // before the targets, which read it until they are gone
  TextRasterizer text_;
  TextCache textCache_{kTextCacheSize};
  std::unique_ptr<RenderTarget> window_;
  SdlPtr<SDL_Surface> offscreenSurface_;  // before its renderer, which draws into it
  std::unique_ptr<RenderTarget> offscreen_;
  DrawList lastList_;  // window mode: the frame screenshots re-render
  bool offscreenStale_ = false;
  bool hasFrame_ = false;
  int lastCalls_ = 0;
  std::vector<TextureId> evictedThisFrame_, evictedLastFrame_;
};

}  // namespace engine
