#pragma once
#include <optional>
#include <string>

#include "platform/backend/sdl/sdl_ptr.h"

namespace engine {

/// Pixel size of a picture file.
struct PictureSize {
  int width = 0;
  int height = 0;
};

/// The size a PNG file declares in its header, read without decoding the pixels; empty when
/// the file is not a PNG with a sound header (such files are decoded at once to find out).
std::optional<PictureSize> ReadPngSize(const std::string& file);
/// The file's pixels as an ARGB8888 surface; null (after an error line) when it cannot be read.
SdlPtr<SDL_Surface> DecodePicture(const std::string& file);

}  // namespace engine
