/*
 * Turns text into surfaces and measures it, using fonts that are opened on demand and kept until
 * destruction. Open must succeed first: it starts SDL_ttf and stores the path, while the choice of
 * regular and bold faces waits until Font first needs one. Render and Measure both get their font
 * from Font, so they agree on clamped size and weight.
 */
#include "platform/backend/sdl/text_rasterizer.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/log.h"

namespace engine {
namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The face of a collection to read: the first Simplified Chinese one (the game's texts are
// Chinese and the CJK collections order Japanese first), else the first face.
long PickFace(const std::string& path) {
  TTF_Font* first = TTF_OpenFontIndex(path.c_str(), 16, 0);
  if (!first) return 0;
  long faces = TTF_FontFaces(first);
  TTF_CloseFont(first);
  for (long i = 0; i < faces; ++i) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, i);
    if (!font) continue;
    const char* family = TTF_FontFaceFamilyName(font);
    // The family name belongs to the open font, so it is compared before the close. A name such as
    // "Noto Sans CJK SC" matches; the leading space keeps out names that merely end in those two
    // letters.
    bool sc = family && EndsWith(family, " SC");
    TTF_CloseFont(font);
    if (sc) return i;
  }
  return 0;
}

// "…/NotoSansCJK-Regular.ttc" → "…/NotoSansCJK-Bold.ttc" when that file exists.
std::string BoldSibling(const std::string& path) {
  std::filesystem::path p(path);
  std::string name = p.filename().string();
  auto at = name.rfind("Regular");
  // A name without "Regular" has no sibling to look for, and the empty result makes PickFaces fall
  // back to the synthetic style.
  if (at == std::string::npos) return {};
  name.replace(at, 7, "Bold");
  std::filesystem::path bold = p.parent_path() / name;
  std::error_code ec;
  return std::filesystem::is_regular_file(bold, ec) ? bold.string() : std::string();
}

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextRasterizer::~TextRasterizer() {
  // Fonts must be closed while SDL_ttf is still running; null entries stand for fonts that failed
  // to open.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

bool TextRasterizer::Open(const std::string& fontPath, std::string& error) {
  if (!started_) {
    if (TTF_Init() != 0) {
      error = std::string("Cannot start the font library: ") + TTF_GetError();
      return false;
    }
    started_ = true;
  }
  if (fontPath.empty()) {
    error = "No font file given";
    return false;
  }
  // The probe only shows that the file opens as a font. The path is stored after that, so a
  // failure leaves the earlier one in place.
  TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
  if (!probe) {
    error = "Cannot open font \"" + fontPath + "\": " + TTF_GetError();
    return false;
  }
  TTF_CloseFont(probe);
  fontPath_ = fontPath;
  facesPicked_ = false;
  return true;
}

void TextRasterizer::PickFaces() {
  // Reading every face's name of a collection is costly; it waits for the first text.
  facesPicked_ = true;
  regular_ = {fontPath_, PickFace(fontPath_), false};
  std::string boldPath = BoldSibling(fontPath_);
  bold_ = boldPath.empty() ? Face{fontPath_, regular_.index, true}
                           : Face{boldPath, PickFace(boldPath), false};
}

TTF_Font* TextRasterizer::Font(int fontSize, bool bold) {
  int size = std::clamp(fontSize, kMinSize, kMaxSize);
  // Size 24 gives key 48 for regular and 49 for bold. Clamping comes first, so a request for 600
  // shares the entry of 512.
  int key = size * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!facesPicked_ && !fontPath_.empty()) PickFaces();
  const Face& face = bold ? bold_ : regular_;
  TTF_Font* font = face.path.empty() ? nullptr : TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  if (!font) {
    Log::Error("Cannot open font \"" + face.path + "\" at size " + std::to_string(size) + ": " +
               TTF_GetError());
  } else if (face.syntheticBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A null is stored as well, so the next call returns it from the map without trying the file or
  // logging again.
  fonts_[key] = font;
  return font;
}

SdlPtr<SDL_Surface> TextRasterizer::Render(const std::string& text, int fontSize, TextAlign align,
                                           int wrapWidth, bool bold) {
  if (text.empty()) return nullptr;
  TTF_Font* font = Font(fontSize, bold);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SdlPtr<SDL_Surface> surface;
  if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
    // A wrap length of 0 breaks at line breaks only.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, wrapWidth))));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
  }
  if (!surface) {
    Log::Error("Cannot render text \"" + text + "\": " + TTF_GetError());
    return nullptr;
  }
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) Log::Error("Cannot convert text \"" + text + "\": " + SDL_GetError());
  return surface;
}

Vector2 TextRasterizer::Measure(const std::string& text, int fontSize, bool bold) {
  if (text.empty()) return {};
  TTF_Font* font = Font(fontSize, bold);
  if (!font) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  // The test is <= so that text ending in a line break counts its empty last line: "ab\n" has size
  // 3, and the pass with start 3 makes it two lines.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  // The first line takes the font height and each further one a line skip: three lines at height
  // 30 and skip 32 give 30 + 64 = 94.
  float height = static_cast<float>(TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font));
  return {static_cast<float>(widest), height};
}

}  // namespace engine
