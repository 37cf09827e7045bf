#pragma once
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/engine/sprite.h"

namespace engine {

/// The decoded pixels of every texture the render device handed out, by id. Each render target
/// (the window's renderer, the off-screen software renderer) makes its own SDL textures from
/// these on first use, so both draw the same pictures.
///
/// A picture file may join undecoded (`AddFile`): its pixels are decoded the first time anyone
/// asks for them, so start-up pays only for the pictures that are drawn. A file that cannot be
/// decoded then is logged once and reads as absent (nothing is drawn for it).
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
  /// A picture file decoded on first use; returns its id.
  TextureId AddFile(std::string file);
  /// The entry with its pixels (decoding a file now if it was not yet), or null.
  const Entry* Find(TextureId id) const;
  void Remove(TextureId id);
  size_t size() const { return entries_.size(); }

 private:
  TextureId NextId();

  TextureId next_ = 1;
  // Decoding on first use fills entries in from `pending_` inside `Find`.
  mutable std::unordered_map<TextureId, Entry> entries_;
  mutable std::unordered_map<TextureId, std::string> pending_;
};

}  // namespace engine
