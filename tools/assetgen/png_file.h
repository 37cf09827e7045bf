#pragma once
#include <filesystem>

#include "assetgen/image.h"

namespace assetgen {

/// Writes the image as an RGBA PNG (through SDL_image), creating missing parent folders.
/// Throws std::runtime_error naming the file when it cannot be written.
void SavePng(const Image& image, const std::filesystem::path& file);

/// Reads a PNG back; throws std::runtime_error naming the file when it cannot be decoded.
Image LoadPng(const std::filesystem::path& file);

}  // namespace assetgen
