#include "platform/backend/sdl/texture_store.h"

namespace engine {

TextureId TextureStore::Add(SdlPtr<SDL_Surface> surface, bool white) {
  TextureId id = next_++;
  if (next_ == 0) next_ = 1;  // 0 means "no texture"
  entries_[id] = Entry{std::move(surface), white};
  return id;
}

const TextureStore::Entry* TextureStore::Find(TextureId id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

void TextureStore::Remove(TextureId id) { entries_.erase(id); }

}  // namespace engine
