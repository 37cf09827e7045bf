/*
 * Hands out ids for textures held either as decoded surfaces or as file paths whose decoding waits
 * for the first Find. A successful decode moves the id from the pending map to the entries, and
 * Remove clears it from both.
 */
#include "platform/backend/sdl/texture_store.h"

#include "platform/backend/sdl/picture_file.h"

namespace engine {

TextureId TextureStore::NextId() {
  TextureId id = next_++;
  if (next_ == 0) next_ = 1;  // 0 means "no texture"
  return id;
}

TextureId TextureStore::Add(SdlPtr<SDL_Surface> surface, bool white) {
  TextureId id = NextId();
  entries_[id] = Entry{std::move(surface), white};
  return id;
}

TextureId TextureStore::AddFile(std::string file) {
  TextureId id = NextId();
  pending_[id] = std::move(file);
  return id;
}

const TextureStore::Entry* TextureStore::Find(TextureId id) const {
  if (auto it = entries_.find(id); it != entries_.end()) return &it->second;
  auto pending = pending_.find(id);
  if (pending == pending_.end()) return nullptr;
  SdlPtr<SDL_Surface> pixels = DecodePicture(pending->second);
  // Erased whether or not decoding worked, so a bad file is tried once and later lookups return
  // null.
  pending_.erase(pending);
  if (!pixels) return nullptr;
  return &(entries_[id] = Entry{std::move(pixels), false});
}

void TextureStore::Remove(TextureId id) {
  entries_.erase(id);
  pending_.erase(id);
}

}  // namespace engine
