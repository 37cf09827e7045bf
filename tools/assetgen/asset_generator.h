#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/manifest.h"

namespace assetgen {

class EmojiFont;

struct GeneratorOptions {
  std::filesystem::path outputFolder;  ///< The assets folder of the build.
  std::filesystem::path emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  int jobs = 1;  ///< Worker threads.
};

struct GeneratorReport {
  int files = 0;                    ///< Files written.
  std::vector<std::string> errors;  ///< One line per failed entry, naming it.
  double seconds = 0.0;
};

/// Writes every output of the manifest under the output folder: pictures as PNG, sound effects
/// as WAV, music as Ogg Vorbis, fonts as links to (or copies of) the system files.
class AssetGenerator {
 public:
  explicit AssetGenerator(GeneratorOptions options);

  /// Generates all entries on `jobs` threads. A failing entry does not stop the others; its
  /// message is in the report. Throws std::runtime_error when the emoji font is needed but
  /// cannot be opened.
  GeneratorReport Run(const Manifest& manifest);

  /// Generates one entry, returning how many files it wrote; throws std::runtime_error.
  int Generate(const ManifestEntry& entry, EmojiFont* font) const;

 private:
  GeneratorOptions options_;
};

}  // namespace assetgen
