/*
 * Turns code-point sequences into cropped pictures through SDL_ttf. Render encodes the sequence as
 * UTF-8, looks in the cache and, on a miss, checks the font's coverage, draws, converts to RGBA
 * and crops. The open font and the cache are shared state, used by Render only under the mutex.
 */
#include "assetgen/emoji_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <stdexcept>

namespace assetgen {
namespace {

std::string CodePointName(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Joiners and presentation selectors shape a sequence but have no glyph of their own.
bool IsFormatCharacter(char32_t cp) {
  // The last range holds the skin-tone modifiers. Render skips the coverage check for these code
  // points, so a font without them can still draw the sequence.
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

}  // namespace

EmojiFont::EmojiFont(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw std::runtime_error("emoji font not found: " + file.string() +
                             " (install the Debian package fonts-noto-color-emoji)");
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
  font_ = TTF_OpenFont(file.string().c_str(), kStrikeSize);
  if (font_ == nullptr) {
    // A throwing constructor never runs the destructor, so TTF_Init is balanced by hand here,
    // after the message has been copied.
    const std::string error = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error("cannot open the emoji font " + file.string() + ": " + error);
  }
}

EmojiFont::~EmojiFont() {
  // The font must be closed while SDL_ttf is still initialised, hence before TTF_Quit.
  TTF_CloseFont(font_);
  TTF_Quit();
}

std::string EmojiFont::ToUtf8(const std::vector<char32_t>& codePoints) {
  std::string out;
  for (char32_t cp : codePoints) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, and a zero would end the C string
    // that Render passes on.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) {
      throw std::invalid_argument("invalid code point " + CodePointName(cp));
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // U+1F600 becomes F0 9F 98 80: three bits in the lead byte, then three groups of six.
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

Image EmojiFont::Render(const std::vector<char32_t>& codePoints) {
  const std::string text = ToUtf8(codePoints);
  // Held until return, so a second thread asking for the same sequence waits and then finds it in
  // the cache. Failures throw before the cache is filled and are tried again next time.
  std::lock_guard lock(mutex_);
  if (auto it = cache_.find(codePoints); it != cache_.end()) return it->second;
  for (char32_t cp : codePoints) {
    if (!IsFormatCharacter(cp) && TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp)) == 0) {
      throw std::runtime_error("the emoji font " + file_.string() + " has no glyph for " +
                               CodePointName(cp));
    }
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) {
    throw std::runtime_error(std::string("cannot render the emoji: ") + TTF_GetError());
  }
  // RGBA32 means bytes in the order R, G, B, A on any endianness; rows may be padded, so the pitch
  // is passed along.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) throw std::runtime_error(std::string("cannot convert: ") + SDL_GetError());
  const Image full = Image::FromRgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                      rgba->pitch);
  SDL_FreeSurface(rgba);
  const PixelRect bounds = full.AlphaBounds();
  if (bounds.Empty()) throw std::runtime_error("the emoji rendered as an empty picture");
  Image glyph = full.Cropped(bounds);
  cache_.emplace(codePoints, glyph);
  return glyph;
}

}  // namespace assetgen
