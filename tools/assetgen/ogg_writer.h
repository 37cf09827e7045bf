#pragma once
#include <filesystem>
#include <vector>

namespace assetgen {

/// Encodes mono samples (-1..1) as Ogg Vorbis at variable bit rate, `quality` -0.1..1 (0.4 is
/// about 110 kbit/s for stereo music), and writes the file, creating missing parent folders.
/// Throws std::runtime_error naming the file on failure.
void WriteOgg(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              float quality);

}  // namespace assetgen
