/*
 * Turns manifest entries into files under the output folder, spreading the entries over several
 * threads. Run opens the emoji font if it is needed, orders the entries by expected cost, and lets
 * its workers draw positions from one atomic counter. Each drawn entry goes to Generate, which
 * picks the painter, synthesizer or font placement by the type held in the entry's spec. The
 * workers share the font pointer, the counter and the report, and the report is changed only under
 * its mutex.
 */
#include "assetgen/asset_generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "assetgen/emoji_font.h"
#include "assetgen/ground_painter.h"
#include "assetgen/ogg_writer.h"
#include "assetgen/picture_painter.h"
#include "assetgen/png_file.h"
#include "assetgen/sequencer.h"
#include "assetgen/synth.h"
#include "assetgen/wav_writer.h"

namespace assetgen {
namespace {

void PlaceFont(const FontSpec& font, const std::filesystem::path& target) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(font.source, ec)) {
    throw std::runtime_error("font file not found: " + font.source.string() +
                             " (install the Debian package that provides it)");
  }
  std::filesystem::create_directories(target.parent_path());
  // The old name has to go first: creating a symlink fails on an existing name, and a copy onto an
  // old link would write through to the file it points at.
  std::filesystem::remove(target, ec);
  if (font.link) {
    std::filesystem::create_symlink(font.source, target, ec);
    if (!ec) return;
  }
  // Reached when a copy was asked for or the link could not be made, for example on a file system
  // without symlinks. This overload throws on failure.
  std::filesystem::copy_file(font.source, target, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

AssetGenerator::AssetGenerator(GeneratorOptions options) : options_(std::move(options)) {}

int AssetGenerator::Generate(const ManifestEntry& entry, EmojiFont* font) const {
  const std::vector<std::string> outputs = entry.Outputs();
  const std::filesystem::path root = options_.outputFolder;
  if (const auto* picture = std::get_if<PictureSpec>(&entry.spec)) {
    for (const FramePose& pose : picture->frames) {
      SavePng(PaintPicture(*picture, pose, font), root / (pose.path + ".png"));
    }
  } else if (const auto* ground = std::get_if<GroundSpec>(&entry.spec)) {
    SavePng(PaintGround(*ground), root / outputs.front());
  } else if (const auto* sound = std::get_if<SoundSpec>(&entry.spec)) {
    WriteWav(root / outputs.front(), RenderSound(*sound), sound->sampleRate, 1);
  } else if (const auto* music = std::get_if<MusicSpec>(&entry.spec)) {
    WriteOgg(root / outputs.front(), RenderMusic(*music), music->sampleRate, music->quality);
  } else {
    PlaceFont(std::get<FontSpec>(entry.spec), root / outputs.front());
  }
  // The count comes from the entry's list of outputs, not from the saves made above.
  return static_cast<int>(outputs.size());
}

GeneratorReport AssetGenerator::Run(const Manifest& manifest) {
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<EmojiFont> font;
  if (manifest.NeedsEmojiFont()) font = std::make_unique<EmojiFont>(options_.emojiFont);

  // The slow entries (music, ground) go first so that they overlap the many small ones.
  const auto& entries = manifest.Entries();
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto weight = [&](size_t i) {
    const auto& spec = entries[i].spec;
    return std::holds_alternative<MusicSpec>(spec) ? 0 : std::holds_alternative<GroundSpec>(spec) ? 1 : 2;
  };
  // The stable sort keeps manifest order among entries of equal weight.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return weight(a) < weight(b); });

  GeneratorReport report;
  std::mutex reportMutex;
  std::atomic<size_t> next{0};
  auto work = [&]() {
    // The post-increment hands each position to exactly one worker. A worker stops once its number
    // reaches the entry count, so the counter ends above that count.
    for (size_t k = next++; k < order.size(); k = next++) {
      const ManifestEntry& entry = entries[order[k]];
      try {
        const int written = Generate(entry, font.get());
        std::lock_guard lock(reportMutex);
        report.files += written;
      } catch (const std::exception& e) {
        std::lock_guard lock(reportMutex);
        report.errors.push_back(entry.Describe() + ": " + e.what());
      }
    }
  };
  // The calling thread works too, so 4 jobs start three extra threads, and 0 or a negative setting
  // still gives one worker.
  const int jobs = std::clamp(options_.jobs, 1, 64);
  std::vector<std::thread> workers;
  for (int i = 1; i < jobs; ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  // Errors arrive in whatever order the threads finish; sorting makes the report independent of
  // timing. The joins above make it fine to read without the lock.
  std::sort(report.errors.begin(), report.errors.end());
  report.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

}  // namespace assetgen
