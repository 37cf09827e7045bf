/*
 * Turns a buffer of mono float samples into an Ogg Vorbis file. WriteOgg opens the file and hands
 * it to a VorbisEncoder, which sets up the libvorbis state, writes the header packets, then feeds
 * the samples in chunks and drains finished packets through an Ogg stream as pages. The order
 * matters: headers go before audio, and a zero-length write must mark the end before the last
 * drain.
 */
#include "assetgen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {

// Owns the encoder's C structures so every exit path clears them.
class VorbisEncoder {
 public:
  VorbisEncoder(int sampleRate, float quality, const std::filesystem::path& file) : file_(file) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 1, sampleRate, quality) != 0) {
      // A destructor does not run when its constructor throws, so this path has to clear the info
      // itself.
      vorbis_info_clear(&info_);
      throw std::runtime_error("the Vorbis encoder refused the format for " + file.string());
    }
    vorbis_comment_init(&comment_);
    vorbis_comment_add_tag(&comment_, "ENCODER", "dispeller_assetgen");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    // A fixed stream serial keeps the output identical from run to run.
    ogg_stream_init(&stream_, 0x44535031);
  }
  // Clears in reverse order of set-up: the block refers to the dsp state, which refers to the
  // info.
  ~VorbisEncoder() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  void Encode(const std::vector<float>& samples, std::ofstream& out) {
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &commentPacket);
    ogg_stream_packetin(&stream_, &codebooks);
    // Flushing forces the headers out even though they do not fill a page, so the audio starts on
    // a fresh page as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) WritePage(page, out);

    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
      // The last chunk may be shorter: 10000 samples go in as 4096, 4096 and 1808.
      const size_t n = std::min(kChunk, samples.size() - at);
      // The encoder lends its own buffer, one array per channel; mono fills just the first.
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
      std::copy(samples.begin() + static_cast<ptrdiff_t>(at),
                samples.begin() + static_cast<ptrdiff_t>(at + n), buffer[0]);
      vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
      Drain(out);
    }
    vorbis_analysis_wrote(&dsp_, 0);  // end of stream
    Drain(out);
  }

 private:
  // Moves what the encoder has ready from block to packet to page. Pageout yields a page once
  // enough data has gathered, so a remainder can wait in the stream for the next call.
  void Drain(std::ofstream& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) WritePage(page, out);
      }
    }
    // The flag is set once the final packet has gone in; then the partly filled last page must be
    // forced out. Flushing earlier would cut the stream into needlessly small pages.
    if (ogg_stream_eos(&stream_) == 0) return;
    while (ogg_stream_flush(&stream_, &page) != 0) WritePage(page, out);
  }

  void WritePage(const ogg_page& page, std::ofstream& out) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    if (!out) throw std::runtime_error("cannot write " + file_.string());
  }

  std::filesystem::path file_;
  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
};

}  // namespace

void WriteOgg(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              float quality) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  VorbisEncoder encoder(sampleRate, quality, file);
  encoder.Encode(samples, out);
  // Pushes buffered bytes out before the check, since the stream's destructor would swallow a late
  // write error.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen
