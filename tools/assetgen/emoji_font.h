#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assetgen/image.h"

struct _TTF_Font;

namespace assetgen {

/// The colour emoji font (Noto Color Emoji: a bitmap font with one 109 px strike), rendering
/// code-point sequences to pictures cropped to their visible pixels. Safe to share between
/// worker threads: rendering is serialised and each sequence is rendered once.
class EmojiFont {
 public:
  /// The strike size of Noto Color Emoji; SDL_ttf only renders its colour bitmaps at this size.
  static constexpr int kStrikeSize = 109;

  /// Opens the font; throws std::runtime_error naming the file when it is missing or unusable.
  explicit EmojiFont(const std::filesystem::path& file);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  /// The glyph (or joined sequence) for `codePoints`, cropped to its bounding box. Throws
  /// std::runtime_error when the font lacks a glyph for one of the code points.
  Image Render(const std::vector<char32_t>& codePoints);

  /// UTF-8 text of a code-point sequence; throws std::invalid_argument on invalid code points.
  static std::string ToUtf8(const std::vector<char32_t>& codePoints);

 private:
  _TTF_Font* font_ = nullptr;
  std::filesystem::path file_;
  std::mutex mutex_;
  std::map<std::vector<char32_t>, Image> cache_;
};

}  // namespace assetgen
