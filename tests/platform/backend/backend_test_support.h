#pragma once
// Helpers shared by the backend tests: test files written with SDL, and draw-list building.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/render_device.h"

namespace backend_test {

inline const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

/// Writes a PNG of `width`×`height` pixels given as 0xAARRGGBB, row by row from the top.
inline void WritePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<uint32_t>& argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          argb[static_cast<size_t>(y * width + x)];
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

/// Writes a mono 16-bit PCM WAV of silence lasting `samples / rate` seconds.
inline void WriteWav(const std::filesystem::path& file, uint32_t rate, uint32_t samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = samples * 2;
  out << "RIFF";
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits
  out << "data";
  u32(data);
  std::vector<char> zeros(data, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

/// Appends an axis-aligned quad in logical pixels (top left, y down) with texture box
/// [u0, u1]×[v0, v1].
inline void AddRect(engine::DrawList& list, engine::TextureId texture, float x, float y, float w,
                    float h, engine::Color color, float u0 = 0, float v0 = 0, float u1 = 1,
                    float v1 = 1, bool additive = false, bool flatTint = false) {
  engine::Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  engine::Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  list.AddQuad(texture, corners, uvs, color, additive, flatTint);
}

/// Colours equal as bytes, give or take rounding.
inline bool Near(engine::Color a, engine::Color b) {
  const float tolerance = 2.5f / 255.0f;
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

}  // namespace backend_test

namespace engine {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine
