/*
 * Encodes float samples as a 16-bit PCM WAV image in memory, then writes it to disk in one go.
 * EncodeWav sizes the whole buffer up front and ByteWriter fills it in order, so the header fields
 * must be written in file sequence.
 */
#include "assetgen/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {

// Fills a pre-sized byte image front to back.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Writes the lowest byte first whatever the host's byte order: 0x1234 in two bytes becomes 34
  // 12. There is no bounds check, so the calls must add up to the buffer's size.
  void Le(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
  }
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<uint8_t>(tag[i]);
  }

 private:
  std::vector<uint8_t>& out_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate, int channels) {
  if (sampleRate <= 0 || channels <= 0) throw std::invalid_argument("bad WAV format");
  // Checked before the narrowing below, so that both the data size and the 36 bytes added to it
  // fit in 32 bits.
  if (samples.size() > (0xFFFFFFFFu - 36u) / 2u) throw std::invalid_argument("too long for WAV");
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  ByteWriter w(out);
  w.Tag("RIFF");
  w.Le(36 + dataBytes, 4);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.Le(16, 4);  // PCM format chunk size
  w.Le(1, 2);   // PCM
  w.Le(static_cast<uint32_t>(channels), 2);
  w.Le(static_cast<uint32_t>(sampleRate), 4);
  w.Le(static_cast<uint32_t>(sampleRate) * blockAlign, 4);
  w.Le(blockAlign, 2);
  w.Le(16, 2);  // bits per sample
  w.Tag("data");
  w.Le(dataBytes, 4);
  for (float s : samples) {
    // Scaling by 32767 keeps the range symmetric: -1 becomes -32767, and -32768 is not produced.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    w.Le(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  return out;
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              int channels) {
  // Encoding first means bad arguments throw before a folder or file is touched.
  const std::vector<uint8_t> bytes = EncodeWav(samples, sampleRate, channels);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen
