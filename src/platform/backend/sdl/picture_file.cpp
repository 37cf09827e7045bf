/*
 * Reads a PNG's dimensions from its first 24 bytes, and separately decodes whole pictures through
 * SDL_image into one fixed pixel format.
 */
#include "platform/backend/sdl/picture_file.h"

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/engine/log.h"

namespace engine {

namespace {
// Each byte is widened before its shift, since shifting a promoted int by 24 could reach the sign
// bit. Bytes 0, 0, 1, 0 give 256.
uint32_t BigEndian(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         uint32_t{bytes[3]};
}
}  // namespace

std::optional<PictureSize> ReadPngSize(const std::string& file) {
  // Signature, then the first chunk, which must be IHDR of 13 bytes: width and height first.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 8 signature bytes, then 4 each for length, type, width and height. A shorter file fails the
  // read.
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, sizeof(kSignature)) != 0) return std::nullopt;
  if (BigEndian(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0) return std::nullopt;
  const uint32_t width = BigEndian(&head[16]);
  const uint32_t height = BigEndian(&head[20]);
  // The format allows up to 2^31 - 1; a picture must also fit a surface's int sizes.
  constexpr uint32_t kLargest = 1u << 15;
  // Checked while still unsigned, so the casts below cannot turn negative.
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

SdlPtr<SDL_Surface> DecodePicture(const std::string& file) {
  SdlPtr<SDL_Surface> decoded(IMG_Load(file.c_str()));
  if (!decoded) {
    Log::Error("Cannot load picture \"" + file + "\": " + IMG_GetError());
    return nullptr;
  }
  // MakeSilhouette relies on this format: 32-bit pixels with alpha in the top byte.
  SdlPtr<SDL_Surface> pixels(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!pixels) Log::Error("Cannot convert picture \"" + file + "\": " + SDL_GetError());
  return pixels;
}

}  // namespace engine
