#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>

#include "platform/backend/sdl/sdl_ptr.h"
#include "platform/engine/math.h"
#include "platform/engine/render_device.h"

namespace engine {

/// Rasterises text with SDL_ttf from one font file, opening a font per size and weight on first
/// use. A font collection (.ttc) is read from its Simplified Chinese face when it has one; bold
/// uses the "Bold" file beside the regular one when present, else the synthetic bold style.
class TextRasterizer {
 public:
  /// Smallest and largest pixel size served; requests outside are clamped.
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 512;

  TextRasterizer() = default;
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Starts SDL_ttf and checks that the font file opens; false with `error` when it does not.
  bool Open(const std::string& fontPath, std::string& error);

  /// White text on transparent as an ARGB8888 surface, wrapped at `wrapWidth` pixels when
  /// positive and at line breaks always. Null for empty text or on failure (logged).
  SdlPtr<SDL_Surface> Render(const std::string& text, int fontSize, TextAlign align,
                             int wrapWidth, bool bold);
  /// Size of the unwrapped text (lines split at line breaks) in pixels.
  Vector2 Measure(const std::string& text, int fontSize, bool bold);

 private:
  struct Face {
    std::string path;
    long index = 0;
    bool syntheticBold = false;
  };
  TTF_Font* Font(int fontSize, bool bold);

  bool started_ = false;
  void PickFaces();

  std::string fontPath_;
  bool facesPicked_ = false;
  Face regular_, bold_;
  // Keyed by size * 2 + bold; null for a font that failed to open (logged once).
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine
