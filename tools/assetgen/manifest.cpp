/*
 * Turns a folder of JSON files into a checked list of entries. LoadFolder sorts the files and
 * hands the text of each to AddFile, which picks a parser by the entry's type and stores the
 * resulting spec in the variant. CheckOutputs runs after the last file, because two entries that
 * write the same file may come from different ones. Problems travel as ManifestError, and AddFile
 * puts the file name, and the entry where there is one, in front of the inner message.
 */
#include "assetgen/manifest.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "assetgen/entry_parsers.h"
#include "assetgen/field_reader.h"

namespace assetgen {
// Resource paths become file names under the assets folder, so they must stay inside it:
// relative, no "." or ".." parts, plain characters only.
void CheckResourcePath(const std::string& path, bool withExtension) {
  // This test must come first: front and back are undefined on an empty string.
  if (path.empty()) throw ManifestError("path: must not be empty");
  if (path.front() == '/' || path.back() == '/') {
    throw ManifestError("path: must be relative, without a leading or trailing \"/\"");
  }
  std::stringstream parts(path);
  std::string part;
  // "UI//button" yields an empty middle part and is refused here. getline reports no empty part
  // after a final slash, which is why the ends are tested separately above.
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") {
      throw ManifestError("path: empty, \".\" and \"..\" parts are not allowed");
    }
  }
  for (char c : path) {
    // Spaces, backslashes and colons fail this test, as do non-ASCII letters. A dot passes only
    // for fonts, whose path carries its own extension.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '/' || (withExtension && c == '.');
    if (!plain) {
      throw ManifestError(std::string("path: character '") + c + "' is not allowed" +
                          (c == '.' ? " (the tool adds the file extension)" : ""));
    }
  }
  if (withExtension) {
    // Only the text from the last dot counts, and case matters: "a.b.ttf" passes, "a.TTF" does
    // not.
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext != ".ttf" && ext != ".ttc" && ext != ".otf") {
      throw ManifestError("path: a font's path must end in .ttf, .ttc or .otf");
    }
  }
}

namespace {

std::string PathOf(const ManifestEntry& entry, const std::string& suffix) {
  return entry.path + suffix;
}

}  // namespace

// A picture writes one file per frame, named after the frame's path and not the entry's.
// CheckOutputs compares exactly these strings.
std::vector<std::string> ManifestEntry::Outputs() const {
  if (const auto* picture = std::get_if<PictureSpec>(&spec)) {
    std::vector<std::string> files;
    for (const FramePose& frame : picture->frames) files.push_back(frame.path + ".png");
    return files;
  }
  if (std::holds_alternative<GroundSpec>(spec)) return {PathOf(*this, ".png")};
  if (std::holds_alternative<SoundSpec>(spec)) return {PathOf(*this, ".wav")};
  if (std::holds_alternative<MusicSpec>(spec)) return {PathOf(*this, ".ogg")};
  // Only FontSpec remains here. A new kind of spec needs its own branch above, or it would be
  // listed under its bare path.
  return {path};
}

std::string ManifestEntry::Describe() const { return file + ": entry \"" + path + "\""; }

// Reads the frame sets before any entry, so pictures can use them wherever the key stands in the
// file. The sets last for this call only, so files cannot share them. When an entry fails, those
// before it are already in entries_; LoadFolder drops the whole manifest in that case.
void Manifest::AddFile(const std::string& fileName, const std::string& text) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ManifestError(fileName + ": not valid JSON: " + e.what());
  }
  FrameSets frameSets;
  // These point at JSON values, so root must stay alive and unchanged until the loop below is
  // done.
  std::vector<const nlohmann::json*> items;
  try {
    FieldReader top(root, "");
    if (top.Has("frameSets")) {
      const nlohmann::json& sets = top.Require("frameSets");
      if (!sets.is_object()) top.Fail("frameSets", "expected an object of named pose lists");
      for (const auto& [name, poses] : sets.items()) frameSets[name] = poses;
    }
    items = top.Array("entries");
    top.Finish();
  } catch (const ManifestError& e) {
    throw ManifestError(fileName + ": " + e.what());
  }

  for (size_t i = 0; i < items.size(); ++i) {
    ManifestEntry entry;
    entry.file = fileName;
    // Counts from 1: if the third entry lacks a path, the error reads `ui.json: entry "#3"`.
    entry.path = "#" + std::to_string(i + 1);  // until the entry's own path is known
    try {
      FieldReader fields(*items[i], "");
      // The type is read before the path because the path rules differ for fonts.
      const std::string type = fields.RequireString("type");
      entry.path = fields.RequireString("path");
      CheckResourcePath(entry.path, type == "font");
      if (type == "picture") {
        entry.spec = ParsePicture(fields, entry.path, frameSets);
      } else if (type == "ground") {
        entry.spec = ParseGround(fields, entry.path);
      } else if (type == "sound") {
        entry.spec = ParseSound(fields, entry.path);
      } else if (type == "music") {
        entry.spec = ParseMusic(fields, entry.path);
      } else if (type == "font") {
        FontSpec font;
        font.source = fields.RequireString("source");
        if (!font.source.is_absolute()) fields.Fail("source", "expected an absolute file path");
        font.link = fields.Bool("link", true);
        entry.spec = font;
      } else {
        fields.Fail("type", "unknown type \"" + type +
                                "\" (expected picture, ground, sound, music or font)");
      }
      fields.Finish();
    } catch (const ManifestError& e) {
      throw ManifestError(entry.Describe() + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
      // The JSON library's own exceptions are not ManifestErrors; converting them gives them the
      // same file and entry prefix.
      throw ManifestError(entry.Describe() + ": " + e.what());
    }
    // Reached only when the entry has passed its checks, so entries_ holds no half-read entry.
    entries_.push_back(std::move(entry));
  }
}

void Manifest::CheckOutputs() const {
  std::map<std::string, const ManifestEntry*> owners;
  for (const ManifestEntry& entry : entries_) {
    for (const std::string& file : entry.Outputs()) {
      // emplace keeps the first owner when the name is taken, so the message can name both
      // entries. Two frames of one picture with the same path are caught too.
      auto [it, fresh] = owners.emplace(file, &entry);
      if (!fresh) {
        throw ManifestError(entry.Describe() + ": writes " + file + ", as does " +
                            it->second->Describe());
      }
    }
  }
}

// Looks for a single emoji layer in any picture; a manifest of sounds alone, or an empty one,
// gives false.
bool Manifest::NeedsEmojiFont() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const ManifestEntry& entry) {
    const auto* picture = std::get_if<PictureSpec>(&entry.spec);
    return picture != nullptr &&
           std::any_of(picture->layers.begin(), picture->layers.end(), [](const PictureLayer& l) {
             return std::holds_alternative<EmojiLayer>(l.content);
           });
  });
}

Manifest Manifest::LoadFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // With the error code, a path that cannot be examined gives false instead of throwing, so the
  // message below covers that case as well.
  if (!std::filesystem::is_directory(folder, ec)) {
    throw ManifestError("manifest folder not found: " + folder.string());
  }
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.is_regular_file() && item.path().extension() == ".json") files.push_back(item.path());
  }
  // Directory order is unspecified; sorting makes the entry order, and which error appears first,
  // the same on every run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw ManifestError("no manifest files (*.json) in " + folder.string());
  Manifest manifest;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw ManifestError(file.filename().string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    manifest.AddFile(file.filename().string(), text.str());
  }
  manifest.CheckOutputs();
  return manifest;
}

}  // namespace assetgen
