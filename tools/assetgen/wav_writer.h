#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

/// A RIFF/WAVE file image holding 16-bit PCM. `samples` are interleaved when `channels` > 1,
/// each -1..1 (clipped outside).
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate, int channels);

/// Writes EncodeWav's bytes to `file`, creating missing parent folders; throws
/// std::runtime_error naming the file on failure.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              int channels);

}  // namespace assetgen
