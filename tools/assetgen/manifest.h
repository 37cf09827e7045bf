#pragma once
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "assetgen/ground_spec.h"
#include "assetgen/manifest_error.h"
#include "assetgen/music_spec.h"
#include "assetgen/picture_spec.h"
#include "assetgen/sound_spec.h"

namespace assetgen {

/// A file taken from the system as it is (the UI fonts): linked, or copied when links fail.
struct FontSpec {
  std::filesystem::path source;
  bool link = true;
};

/// One manifest entry: the resource it makes and how.
struct ManifestEntry {
  std::string file;  ///< The manifest file it came from ("ui.json").
  std::string path;  ///< Resource path without extension ("UI/Common/button"); fonts keep theirs.
  std::variant<PictureSpec, GroundSpec, SoundSpec, MusicSpec, FontSpec> spec;

  /// Files written, relative to the assets folder ("UI/Common/button.png").
  std::vector<std::string> Outputs() const;
  /// `ui.json: entry "UI/Common/button"`, the prefix of every message about the entry.
  std::string Describe() const;
};

/// The asset manifest: every JSON file of the manifest folder, each an object
/// `{"frameSets": {...}, "entries": [...]}`. All data is checked while loading, so generation
/// never starts on a half-valid manifest.
class Manifest {
 public:
  /// Reads every *.json file of the folder in name order; throws ManifestError.
  static Manifest LoadFolder(const std::filesystem::path& folder);

  /// Parses one file's text and adds its entries; throws ManifestError naming `fileName`, the
  /// entry and the field.
  void AddFile(const std::string& fileName, const std::string& text);
  /// Throws ManifestError when two entries would write the same file.
  void CheckOutputs() const;

  const std::vector<ManifestEntry>& Entries() const { return entries_; }
  bool NeedsEmojiFont() const;

 private:
  std::vector<ManifestEntry> entries_;
};

}  // namespace assetgen
