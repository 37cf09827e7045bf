#pragma once
#include <unordered_map>

#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/engine/sprite.h"

namespace engine {

/// The decoded pixels of every texture the render device handed out, by id. Each render target
/// (the window's renderer, the off-screen software renderer) makes its own SDL textures from
/// these on first use, so both draw the same pictures.
class TextureStore {
 public:
  struct Entry {
    /// ARGB8888 pixels.
    SdlPtr<SDL_Surface> surface;
    /// Already white with the shape in alpha (rendered text): it is its own silhouette.
    bool white = false;
  };

  /// Takes an ARGB8888 surface; returns its id (never 0, never handed out again).
  TextureId Add(SdlPtr<SDL_Surface> surface, bool white);
  const Entry* Find(TextureId id) const;
  void Remove(TextureId id);
  size_t size() const { return entries_.size(); }

 private:
  TextureId next_ = 1;
  std::unordered_map<TextureId, Entry> entries_;
};

}  // namespace engine
