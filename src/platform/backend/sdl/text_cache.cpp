/*
 * Keeps entries in a list ordered by use and finds them through a map of list iterators. Both
 * containers must hold the same keys.
 */
#include "platform/backend/sdl/text_cache.h"

namespace engine {

std::string TextCache::Key(const std::string& text, int fontSize, TextAlign align, int wrapWidth,
                           bool bold) {
  // The fixed-form numbers come first, so no text can be mistaken for another key.
  return std::to_string(fontSize) + ':' + std::to_string(static_cast<int>(align)) + ':' +
         std::to_string(wrapWidth) + ':' + (bold ? 'b' : 'r') + ':' + text;
}

const TextTexture* TextCache::Find(const std::string& key) {
  auto it = map_.find(key);
  if (it == map_.end()) return nullptr;
  // Splicing relinks the node without copying it, so the iterator in the map stays valid.
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->second;
}

std::optional<TextTexture> TextCache::Insert(const std::string& key, TextTexture value) {
  std::optional<TextTexture> evicted;
  if (map_.size() >= capacity_) {
    evicted = order_.back().second;
    // The map entry goes first, because its key is read from the node that pop_back destroys.
    map_.erase(order_.back().first);
    order_.pop_back();
  }
  order_.emplace_front(key, value);
  map_[key] = order_.begin();
  return evicted;
}

}  // namespace engine
