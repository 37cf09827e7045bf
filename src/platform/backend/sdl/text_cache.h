#pragma once
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/engine/render_device.h"

namespace engine {

/// Rendered text textures by content with a bound: the least recently used entry leaves when a
/// new one would exceed it, and the caller destroys its texture.
class TextCache {
 public:
  explicit TextCache(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  static std::string Key(const std::string& text, int fontSize, TextAlign align, int wrapWidth,
                         bool bold);
  /// The cached entry, now the most recently used; null when absent.
  const TextTexture* Find(const std::string& key);
  /// Adds an entry (the key must be absent); returns the entry pushed out, if any.
  std::optional<TextTexture> Insert(const std::string& key, TextTexture value);
  size_t size() const { return map_.size(); }

 private:
  using Order = std::list<std::pair<std::string, TextTexture>>;
  size_t capacity_;
  Order order_;  // most recent first
  std::unordered_map<std::string, Order::iterator> map_;
};

}  // namespace engine
