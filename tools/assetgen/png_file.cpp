/*
 * Saves and loads Image objects as PNG files through SDL_image. Both directions pass through an
 * SDL surface in RGBA byte order, and each surface is freed by hand, before the functions return
 * or throw on its behalf.
 */
#include "assetgen/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace assetgen {

void SavePng(const Image& image, const std::filesystem::path& file) {
  if (image.Empty()) throw std::runtime_error("cannot write an empty picture to " + file.string());
  std::filesystem::create_directories(file.parent_path());
  std::vector<uint8_t> bytes = image.ToRgba8();
  // The surface borrows the pixels without copying them, so `bytes` must outlive it. The pitch is
  // four bytes per pixel: 400 for a width of 100.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      bytes.data(), image.Width(), image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    throw std::runtime_error("cannot make a surface for " + file.string() + ": " + SDL_GetError());
  }
  const int result = IMG_SavePNG(surface, file.string().c_str());
  // Freed before the result is checked, so the throw below cannot leak it.
  SDL_FreeSurface(surface);
  if (result != 0) {
    throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
  }
}

Image LoadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) {
    throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
  }
  // A PNG may decode to a palette or to RGB without alpha; converting gives the one layout that
  // FromRgba8 is fed.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
  }
  // Rows may be padded, so the pitch is passed along with the width.
  Image image = Image::FromRgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                 rgba->pitch);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace assetgen
