#pragma once
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/backend/sdl/texture_store.h"
#include "platform/engine/render_device.h"

namespace engine {

/// One SDL renderer (a window's, or a software renderer on an off-screen surface) that draws
/// draw lists. It makes its SDL textures from the shared store on first use and keeps them, and
/// the white silhouettes of flat-tinted textures beside them.
class RenderTarget {
 public:
  RenderTarget(SdlPtr<SDL_Renderer> renderer, const TextureStore& store);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Clears the logical screen with the list's colour and draws every batch with exactly one
  /// SDL_RenderGeometry call. Returns the number of calls made.
  int Draw(const DrawList& list);
  /// Drops the SDL textures made for a texture id that the store no longer has.
  void Forget(TextureId id);

  SDL_Renderer* renderer() const { return renderer_.get(); }

 private:
  /// Rounds vertex positions to whole target pixels (software renderer only; see the .cpp).
  void SnapToPixels(std::vector<SDL_Vertex>& vertices) const;
  SDL_Texture* TextureFor(TextureId id, bool silhouette);
  SDL_Texture* White();

  SdlPtr<SDL_Renderer> renderer_;
  bool software_ = false;
  SdlPtr<SDL_Texture> white_;
  const TextureStore& store_;
  // Null entries remember textures that could not be made, so the failure is logged once.
  std::unordered_map<TextureId, SdlPtr<SDL_Texture>> textures_;
  std::unordered_map<TextureId, SdlPtr<SDL_Texture>> silhouettes_;
  std::vector<SDL_Vertex> vertices_;
  bool reportedDrawError_ = false;
};

/// Whether a batch makes a geometry call: it has a whole triangle and its texture (if any)
/// still exists.
bool IsDrawable(const DrawBatch& batch, const TextureStore& store);

}  // namespace engine
